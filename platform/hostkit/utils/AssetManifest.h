#pragma once
// An asset library's manifest, read from JSON:
//   { "name": "default", "libraryType": null, "libraryArgs": [...],
//     "version": 3, "rootPath": "..", "assets": [
//       { "id": "assets/images/cloud_8.png", "path": "assets/images/cloud_8.png",
//         "type": "IMAGE", "size": 16035, "preload": true,
//         "className": "__ASSET__assets_images_cloud_8_png" }, ... ] }
// "id" defaults to "path"; "size" (the weight in the preload progress) to 100.
// A given "size" is also the most bytes the asset's file may have: a larger
// file is refused unread. A "size" that is not a whole number of bytes
// refuses its entry alone (AssetEntry::refusal): that asset is left out,
// and the others still load.
// "rootPath" is joined after the manifest's own folder; entry paths are
// relative to the result. Up to version 2 "assets" may be a text in the
// platform's serialised form, which this reader does not take: such a
// manifest must list its entries as a JSON array.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/utils/AssetType.h"
#include "runtime/Dynamic.h"

namespace hostkit::utils {

struct AssetEntry {
    std::string id;
    std::string path;  // as written, relative to the library's root path
    std::vector<std::string> pathGroup;
    AssetType type = AssetType::BINARY;
    int size = 100;
    // The "size" given in the manifest, in bytes (none when it has none).
    std::optional<std::uint64_t> declaredBytes;
    bool preload = false;
    std::string className;  // embedded asset: made by this class, its file never opened
    // Why the entry cannot be loaded at all ("asset \"x\" is left out: its
    // \"size\" must be ..."); empty for an entry that may load.
    std::string refusal;
};

class AssetManifest {
public:
    std::string name;
    std::string libraryType;  // "" for the standard library
    runtime::Dynamic libraryArgs;
    std::optional<double> version;
    // The folder entry paths are relative to ("" means the working folder).
    std::string rootPath;
    std::vector<AssetEntry> assets;

    // The largest manifest file read (a manifest lists a few hundred entries
    // of some 200 bytes each; what is larger is not a manifest).
    static constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;

    // Reads and checks the manifest file (a regular file of at most
    // kMaxFileBytes). Throws runtime::Exception with a
    // message naming the file and what is wrong.
    static AssetManifest fromFile(const std::string& path);
    // Parses manifest text; `source` names it in error messages and its folder
    // is the base of "rootPath".
    static AssetManifest parse(std::string_view json, const std::string& source);
};

}  // namespace hostkit::utils
