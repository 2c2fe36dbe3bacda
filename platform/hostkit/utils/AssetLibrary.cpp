/*
 * Holds the assets of one manifest and makes each one on request, either from a registered class
 * (embedded entries) or from its file under the root path, decoding images and fonts on the way.
 * setManifest builds an ordered entry list plus an id-to-position index, and every getter starts
 * from that index. When a getter fails it returns null or nullopt and puts the reason in
 * lastError_. load() goes through the entries in manifest order and keeps the made objects in
 * preloaded_, which the getters check first. It also records each failure in errors_ and
 * toldFailures_, so isNewFailure reports that failure only once.
 */
#include "hostkit/utils/AssetLibrary.h"

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Exception.h"
#include "runtime/Registration.h"
#include "runtime/Shown.h"
#include "runtime/Type.h"

namespace hostkit::utils {

namespace {

// The decoder is allocated on the heap and never destroyed, so it outlives static destruction. It
// is shared by every library, so setFontDecoder changes font decoding for all of them.
AssetLibrary::FontDecoder& fontDecoder() {
    static auto* d = new AssetLibrary::FontDecoder();
    return *d;
}

// Whether a request for kind `asked` accepts an entry of kind `actual`. For example, asking for
// SOUND accepts MUSIC, asking for BINARY accepts anything, asking for TEXT accepts TEMPLATE or
// BINARY but not IMAGE, and asking for IMAGE rejects BINARY.
bool kindMatches(AssetType asked, AssetType actual) {
    if (asked == actual || asked == AssetType::BINARY) return true;
    bool askedSound = asked == AssetType::SOUND || asked == AssetType::MUSIC;
    bool actualSound = actual == AssetType::SOUND || actual == AssetType::MUSIC;
    if (askedSound && actualSound) return true;
    if (asked == AssetType::TEXT) return actual == AssetType::TEMPLATE || actual == AssetType::BINARY;
    return false;
}

// An asset as a message names it: its id is the manifest's text.
std::string named(const std::string& id) { return "asset \"" + runtime::shown(id) + "\""; }

}  // namespace

// Registers the standard library by name with a no-argument factory, so runtime::Type can find and
// create it.
RUNTIME_REGISTRATION(hostkit_utils_AssetLibrary) {
    runtime::Type::define<AssetLibrary>("hostkit.utils.AssetLibrary").factory([] {
        return std::make_shared<AssetLibrary>();
    });
}

// Assigning a null decoder makes getFont fall back to text::Font::fromBytes.
void AssetLibrary::setFontDecoder(FontDecoder decoder) { fontDecoder() = std::move(decoder); }

// An empty libraryType gives the standard class. Otherwise the type must be registered and its
// instance must derive from AssetLibrary. An unregistered name and an instance of another class
// both end in the same exception.
std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const AssetManifest& manifest) {
    std::shared_ptr<AssetLibrary> lib;
    if (manifest.libraryType.empty()) {
        lib = std::make_shared<AssetLibrary>();
    } else {
        const runtime::Type* t = runtime::Type::byName(manifest.libraryType);
        std::shared_ptr<runtime::Object> made = t ? t->createInstance() : nullptr;
        lib = std::dynamic_pointer_cast<AssetLibrary>(made);
        if (!lib)
            throw runtime::Exception("unknown asset library type \"" + runtime::shown(manifest.libraryType) +
                                     "\"");
    }
    // setManifest is virtual and runs after construction, so an override in the created subclass
    // takes part.
    lib->setManifest(manifest);
    return lib;
}

// Errors from reading or parsing the manifest pass through unchanged, since fromFile already names
// the file. Only errors from making the library get the path prefixed here.
std::shared_ptr<AssetLibrary> AssetLibrary::loadFromFile(const std::string& path) {
    AssetManifest m = AssetManifest::fromFile(path);
    try {
        return fromManifest(m);
    } catch (const runtime::Exception& e) {
        throw runtime::Exception(runtime::shown(path) + ": " + e.text());
    }
}

// Resets everything that depends on the previous manifest: entries, index, preloaded objects and
// told failures. errors_ and loaded_ are left as they are.
void AssetLibrary::setManifest(const AssetManifest& manifest) {
    name_ = manifest.name;
    rootPath_ = manifest.rootPath;
    entries_.clear();
    index_.clear();
    preloaded_.clear();
    toldFailures_.clear();
    for (const AssetEntry& e : manifest.assets) {
        // A repeated id keeps the position of its first occurrence. For ids a, b, a the result is
        // entries [a (second), b].
        auto it = index_.find(e.id);
        if (it != index_.end()) {
            // A repeated id: the later entry replaces the earlier one.
            entries_[it->second] = e;
        } else {
            index_[e.id] = entries_.size();
            entries_.push_back(e);
        }
    }
}

// The returned pointer points into entries_, so it stays valid only until the next setManifest.
const AssetEntry* AssetLibrary::entry(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &entries_[it->second];
}

bool AssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    const AssetEntry* e = entry(id);
    return e && (!type || kindMatches(*type, e->type));
}

// Ids come out in manifest order, not in index_ order.
std::vector<std::string> AssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> out;
    for (const AssetEntry& e : entries_)
        if (!type || kindMatches(*type, e.type)) out.push_back(e.id);
    return out;
}

// For root "game/assets" and path "img/a.png" the result is "game/assets/img/a.png". A root with a
// trailing slash gets no extra slash. An absolute entry path, or an empty root, returns the path
// unchanged. Unknown ids and embedded entries without a path give "".
std::string AssetLibrary::getPath(const std::string& id) const {
    const AssetEntry* e = entry(id);
    if (!e || e->path.empty()) return "";
    if (rootPath_.empty() || e->path.front() == '/') return e->path;
    return rootPath_.back() == '/' ? rootPath_ + e->path : rootPath_ + "/" + e->path;
}

// Reports every failure through lastError_ and a null result. A refused entry is never
// instantiated, an unregistered or non-creatable class is named, and exceptions from the
// constructor are caught. A null object also sets an error but is still returned as null.
std::shared_ptr<runtime::Object> AssetLibrary::createEmbedded(const AssetEntry& e) {
    if (!e.refusal.empty()) {
        lastError_ = e.refusal;
        return nullptr;
    }
    const runtime::Type* t = runtime::Type::byName(e.className);
    if (!t || !t->canCreate()) {
        lastError_ = named(e.id) + ": no class named \"" + runtime::shown(e.className) + "\"";
        return nullptr;
    }
    std::shared_ptr<runtime::Object> obj;
    try {
        obj = t->createInstance();
    } catch (const std::exception& ex) {
        lastError_ = named(e.id) + ": " + ex.what();
        return nullptr;
    }
    if (!obj) lastError_ = named(e.id) + ": class \"" + runtime::shown(e.className) + "\" made nothing";
    return obj;
}

// The refusal is checked before anything else, so a refused entry reports only its refusal reason.
std::shared_ptr<Bytes> AssetLibrary::readFile(const AssetEntry& e) {
    const std::string path = getPath(e.id);
    const std::string what = named(e.id) + ": cannot read \"" + runtime::shown(path) + "\": ";
    if (!e.refusal.empty()) {
        lastError_ = e.refusal;
        return nullptr;
    }
    if (path.empty()) {
        lastError_ = named(e.id) + ": it has no file path";
        return nullptr;
    }
    // The entry's own size is checked before the file is opened: it is the
    // most the file may hold, within the bound of its kind.
    std::size_t limit = maxAssetBytes(e.type);
    // A declared size lowers the read limit to that size. For example, an IMAGE declared at 16035
    // bytes reads at most 16035 bytes, and one declared above 64 MiB is refused without opening
    // the file.
    if (e.declaredBytes) {
        if (*e.declaredBytes > limit) {
            lastError_ = what + "its manifest entry gives " + std::to_string(*e.declaredBytes) +
                         " bytes, more than the " + std::to_string(limit) + " allowed for " +
                         assetTypeName(e.type) + " assets";
            return nullptr;
        }
        limit = static_cast<std::size_t>(*e.declaredBytes);
    }
    std::string reason;
    auto bytes = Bytes::fromFile(path, limit, &reason);
    // Bytes::fromFile's own reason is appended to the prefix that names the asset and the path.
    if (!bytes) lastError_ = what + reason;
    return bytes;
}

std::shared_ptr<graphics::Image> AssetLibrary::getImage(const std::string& id) {
    const AssetEntry* e = entry(id);
    // Only an entry whose kind is exactly IMAGE is accepted; BINARY entries do not count here.
    if (!e || e->type != AssetType::IMAGE) {
        lastError_ = "no image asset \"" + runtime::shown(id) + "\"";
        return nullptr;
    }
    // A preloaded object is used only if it is an Image. Otherwise the asset is made anew.
    if (auto it = preloaded_.find(id); it != preloaded_.end())
        if (auto img = std::dynamic_pointer_cast<graphics::Image>(it->second)) return img;
    if (!e->className.empty()) {
        // Clearing lastError_ first makes it possible to tell a createEmbedded failure, which sets
        // an error, from an object that is simply not an Image.
        lastError_.clear();
        auto img = std::dynamic_pointer_cast<graphics::Image>(createEmbedded(*e));
        if (!img && lastError_.empty()) lastError_ = named(id) + ": its class makes no image";
        return img;
    }
    auto bytes = readFile(*e);
    if (!bytes) return nullptr;
    auto img = std::make_shared<graphics::Image>();
    if (!img->loadBytes(bytes->span())) {
        lastError_ = named(id) + ": " + img->lastError();
        return nullptr;
    }
    return img;
}

std::shared_ptr<Bytes> AssetLibrary::getBytes(const std::string& id) {
    const AssetEntry* e = entry(id);
    if (!e) {
        lastError_ = "no asset \"" + runtime::shown(id) + "\"";
        return nullptr;
    }
    if (auto it = preloaded_.find(id); it != preloaded_.end())
        if (auto b = std::dynamic_pointer_cast<Bytes>(it->second)) return b;
    if (!e->className.empty()) {
        lastError_.clear();
        auto b = std::dynamic_pointer_cast<Bytes>(createEmbedded(*e));
        if (!b && lastError_.empty()) lastError_ = named(id) + ": its class makes no byte buffer";
        return b;
    }
    return readFile(*e);
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) {
    // Asking for BINARY matches every kind, so this check admits any id the library has.
    if (!exists(id, AssetType::TEXT) && !exists(id, AssetType::BINARY)) {
        lastError_ = "no text asset \"" + runtime::shown(id) + "\"";
        return std::nullopt;
    }
    auto b = getBytes(id);
    if (!b) return std::nullopt;
    return b->toString();
}

std::shared_ptr<runtime::Object> AssetLibrary::getFont(const std::string& id) {
    const AssetEntry* e = entry(id);
    if (!e || e->type != AssetType::FONT) {
        lastError_ = "no font asset \"" + runtime::shown(id) + "\"";
        return nullptr;
    }
    // A preloaded font is returned without a type check, unlike images and bytes.
    if (auto it = preloaded_.find(id); it != preloaded_.end()) return it->second;
    if (!e->className.empty()) return createEmbedded(*e);
    auto bytes = readFile(*e);
    if (!bytes) return nullptr;
    std::shared_ptr<runtime::Object> font;
    // An installed decoder receives the shared buffer itself. Otherwise text::Font parses the
    // bytes.
    if (fontDecoder()) {
        font = fontDecoder()(bytes);
    } else {
        font = text::Font::fromBytes(bytes->span());
    }
    if (!font) lastError_ = named(id) + ": the font data does not decode";
    return font;
}

std::shared_ptr<runtime::Object> AssetLibrary::getAsset(const std::string& id, AssetType type) {
    switch (type) {
        case AssetType::IMAGE:
            return getImage(id);
        case AssetType::FONT:
            return getFont(id);
        case AssetType::TEXT:
        case AssetType::TEMPLATE:
        case AssetType::BINARY:
        case AssetType::SOUND:
        case AssetType::MUSIC:
            // Each byte kind is checked through kindMatches, so asking for SOUND also returns a
            // MUSIC entry.
            if (!exists(id, type)) return nullptr;
            return getBytes(id);
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

// Entries without a "size", including refused ones, count 100 each.
long long AssetLibrary::totalSize() const {
    long long total = 0;
    for (const AssetEntry& e : entries_) total += e.size;
    return total;
}

// progress is called after every entry, preloaded or not, with the running sum of sizes. For sizes
// 100 and 200 the calls are (100, 300) and then (300, 300).
void AssetLibrary::load(const runtime::Func<void(long long, long long)>& progress) {
    errors_.clear();
    long long total = totalSize();
    long long done = 0;
    for (const AssetEntry& e : entries_) {
        // An entry that is already preloaded is skipped but still counted in progress. A second
        // load() therefore retries only the entries that failed before.
        if (e.preload && !preloaded_.count(e.id)) {
            lastError_.clear();
            std::shared_ptr<runtime::Object> obj;
            // One asset that fails, whatever the way, is reported under its
            // id; the others still load.
            try {
                switch (e.type) {
                    case AssetType::IMAGE:
                        obj = getImage(e.id);
                        break;
                    case AssetType::FONT:
                        obj = getFont(e.id);
                        break;
                    default:
                        obj = getBytes(e.id);
                        break;
                }
            } catch (const runtime::Exception& ex) {
                lastError_ = named(e.id) + ": " + ex.text();
            } catch (const std::exception& ex) {
                lastError_ = named(e.id) + ": " + ex.what();
            }
            if (obj) {
                preloaded_[e.id] = obj;
            } else {
                // The failure is stored as told, so a later lookup that fails for the same reason
                // prints nothing more. When lastError_ is empty, errors_ gets a generic line and
                // the stored reason is "".
                errors_.push_back(lastError_.empty() ? named(e.id) + " could not be made" : lastError_);
                toldFailures_[e.id] = lastError_;
            }
        }
        done += e.size;
        if (progress) progress(done, total);
    }
    // loaded_ is set even when some entries failed; errors() lists those failures.
    loaded_ = true;
}

void AssetLibrary::drop(const std::string& id) { preloaded_.erase(id); }

// Entries and errors_ are kept, so a later load() makes the preloaded assets again.
void AssetLibrary::unload() {
    preloaded_.clear();
    toldFailures_.clear();
    loaded_ = false;
}

// The first call for an id stores the reason and returns true. Repeating the same reason returns
// false. A different reason replaces the stored one and returns true.
bool AssetLibrary::isNewFailure(const std::string& id, const std::string& reason) {
    auto [it, added] = toldFailures_.try_emplace(id, reason);
    if (added) return true;
    if (it->second == reason) return false;
    it->second = reason;  // another fault of the same asset is news again
    return true;
}

}  // namespace hostkit::utils
