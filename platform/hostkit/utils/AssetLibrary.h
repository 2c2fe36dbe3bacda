#pragma once
// The standard asset library: the assets of one manifest, found by id.
//
// An embedded asset (an entry with "className") is made from its class,
// created by name through runtime::Type with no arguments; its file is never
// opened. Other assets are read from their path under the library's root.
// Each request makes the asset anew, except for assets preloaded by load(),
// which the library keeps until unload() or drop().
//
// Lookups of an id the library does not have, or of the wrong kind, give null;
// a class that is not registered or makes an object of the wrong kind, and a
// file that cannot be read or decoded, also give null, with the reason in
// lastError(). The library remembers which of those failures have been told
// (isNewFailure), so that an asset asked for again and again is named once.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/utils/AssetManifest.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace hostkit::graphics {
class Image;
}

namespace hostkit::utils {

class Bytes;

class AssetLibrary : public runtime::Object {
public:
    AssetLibrary() = default;

    // The library for a manifest: the standard one, or for a "libraryType"
    // the class of that name (registered with runtime::Type, deriving from
    // AssetLibrary). Throws runtime::Exception for an unknown library type.
    static std::shared_ptr<AssetLibrary> fromManifest(const AssetManifest& manifest);
    // Reads the manifest file and makes its library (throws as
    // AssetManifest::fromFile does).
    static std::shared_ptr<AssetLibrary> loadFromFile(const std::string& path);

    // Called by fromManifest after construction: takes the manifest's entries.
    virtual void setManifest(const AssetManifest& manifest);

    const std::string& name() const { return name_; }
    const std::string& rootPath() const { return rootPath_; }

    // True when the library has the id; with a type, only for that kind.
    // SOUND and MUSIC match each other; BINARY matches every kind, TEXT the
    // text, template and binary kinds.
    virtual bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt) const;
    const AssetEntry* entry(const std::string& id) const;
    std::vector<std::string> list(std::optional<AssetType> type = std::nullopt) const;
    // The file path of an asset under the root path ("" when unknown).
    std::string getPath(const std::string& id) const;

    virtual std::shared_ptr<graphics::Image> getImage(const std::string& id);
    // The bytes of a sound, music, binary or text asset (a sound asset's
    // embedded bytes are shared, not copied).
    virtual std::shared_ptr<Bytes> getBytes(const std::string& id);
    virtual std::optional<std::string> getText(const std::string& id);
    // A font asset: the object its class makes (a hostkit::text::Font), or for
    // a file a hostkit::text::Font read from it (or what an installed font
    // decoder makes of its bytes).
    virtual std::shared_ptr<runtime::Object> getFont(const std::string& id);
    // Any asset by kind (null when absent or of another kind).
    std::shared_ptr<runtime::Object> getAsset(const std::string& id, AssetType type);

    // Makes the preloaded assets, calling progress(loaded, total) in entry
    // sizes after each entry. Failures to make an asset are collected in
    // errors() and do not stop the load.
    virtual void load(const runtime::Func<void(long long, long long)>& progress = nullptr);
    // Sum of all entry sizes (the weight of this library in a preload).
    long long totalSize() const;
    bool loaded() const { return loaded_; }
    const std::vector<std::string>& errors() const { return errors_; }
    // Drops a preloaded asset (harmless for unknown ids) / all of them.
    void drop(const std::string& id);
    virtual void unload();

    const std::string& lastError() const { return lastError_; }
    // Whether the asset's failure for this reason is news, to be written:
    // true the first time, false once it has been told. A failure of load()
    // is told by whoever reads errors() (the preloader writes each), so it is
    // no news afterwards. unload() and a new manifest forget them.
    bool isNewFailure(const std::string& id, const std::string& reason);

    // Replaces how the bytes of a font file become a font object (null:
    // hostkit::text::Font::fromBytes).
    using FontDecoder = runtime::Func<std::shared_ptr<runtime::Object>(const std::shared_ptr<Bytes>&)>;
    static void setFontDecoder(FontDecoder decoder);

protected:
    std::shared_ptr<runtime::Object> createEmbedded(const AssetEntry& e);
    std::shared_ptr<Bytes> readFile(const AssetEntry& e);

    std::string name_;
    std::string rootPath_;
    std::vector<AssetEntry> entries_;
    std::map<std::string, std::size_t> index_;
    std::map<std::string, std::shared_ptr<runtime::Object>> preloaded_;
    std::vector<std::string> errors_;
    std::map<std::string, std::string> toldFailures_;  // id -> the reason told last
    std::string lastError_;
    bool loaded_ = false;
};

}  // namespace hostkit::utils
