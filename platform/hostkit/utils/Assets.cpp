/*
 * Keeps a process-wide registry of named asset libraries and answers lookups by id. An id such as
 * "ui:btn.png" goes to the library named before the colon; any other id goes to the "default"
 * library. Each getter consults the shared AssetCache first, then checks that the asset exists
 * with the right kind. It then asks the library and writes a line to stderr for a missing asset,
 * or for a failed one unless that failure has been told already. Registering, replacing or
 * removing a library unloads the old one, clears its cached ids and dispatches onChange.
 */
#include "hostkit/utils/Assets.h"

#include <iostream>

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Exception.h"
#include "runtime/Path.h"
#include "runtime/Shown.h"

namespace hostkit::utils {

namespace {
// Made on first use and never destroyed: asset lookups may come from static
// initialisation and from the exit path.
std::map<std::string, std::string>& paths() {
    // Heap-allocated and never destroyed, like the other registry objects below.
    static auto* p = new std::map<std::string, std::string>();
    return *p;
}
std::string& base() {
    static auto* b = new std::string();
    return *b;
}
AssetCache& theCache() {
    static auto* c = new AssetCache();
    return *c;
}
app::Event<void()>& changeEvent() {
    static auto* e = new app::Event<void()>();
    return *e;
}
std::map<std::string, std::shared_ptr<AssetLibrary>>& libraries() {
    static auto* l = new std::map<std::string, std::shared_ptr<AssetLibrary>>();
    return *l;
}

// Printed on every call, with no deduplication, unlike failed().
void missing(const char* kind, const std::string& id) {
    std::cerr << runtime::shownLine(std::string("Assets: there is no ") + kind + " asset with the id \"" +
                                    runtime::shown(id) + "\"")
              << std::endl;
}

// The line for an asset the library could not make, unless that fault has
// been told already (by an earlier lookup, or by the preloader).
void failed(AssetLibrary& lib, const std::string& id, const std::string& local) {
    const std::string& reason = lib.lastError();
    // The key is the library-local id, the same key that load() stores.
    if (!lib.isNewFailure(local, reason)) return;
    // Most reasons name the asset themselves.
    if (id == local && reason.rfind("asset \"" + runtime::shown(id) + "\"", 0) == 0) {
        std::cerr << runtime::shownLine("Assets: " + reason) << std::endl;
    } else {
        std::cerr << runtime::shownLine("Assets: asset \"" + runtime::shown(id) +
                                        "\" could not be made: " + reason)
                  << std::endl;
    }
}
}  // namespace

// The static members are references bound to the never-destroyed objects during static
// initialisation.
std::map<std::string, std::string>& Assets::libraryPaths = paths();
std::string& Assets::basePath = base();
AssetCache& Assets::cache = theCache();
app::Event<void()>& Assets::onChange = changeEvent();

std::shared_ptr<AssetLibrary> Assets::getLibrary(const std::string& name) {
    auto it = libraries().find(name);
    return it == libraries().end() ? nullptr : it->second;
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    auto& libs = libraries();
    auto it = libs.find(name);
    // Registering the same object again changes nothing and dispatches nothing.
    if (it != libs.end()) {
        if (it->second == library) return;
        it->second->unload();
        // Cached entries for the replaced library are cleared with the prefix its ids carry in
        // Assets: "" for "default", "name:" otherwise.
        cache.clear(name == "default" ? "" : name + ":");
    }
    if (library) {
        libs[name] = std::move(library);
    } else if (it != libs.end()) {
        libs.erase(it);
    } else {
        // Removing a name that was never registered dispatches no change.
        return;
    }
    onChange.dispatch();
}

std::shared_ptr<AssetLibrary> Assets::loadLibrary(const std::string& name) {
    auto it = libraryPaths.find(name);
    if (it == libraryPaths.end())
        throw runtime::Exception("Assets: no manifest path for the library \"" + runtime::shown(name) + "\"");
    std::string path = it->second;
    // A relative manifest path is placed under basePath and normalised. Absolute and empty paths
    // are used as they are.
    if (!basePath.empty() && !path.empty() && path.front() != '/')
        path = runtime::Path::normalize(basePath + "/" + path);
    // If reading the manifest throws, nothing is registered and any previous library stays in
    // place.
    auto lib = AssetLibrary::loadFromFile(path);
    registerLibrary(name, lib);
    return lib;
}

void Assets::unloadLibrary(const std::string& name) { registerLibrary(name, nullptr); }

std::vector<std::string> Assets::libraryNames() {
    std::vector<std::string> out;
    for (const auto& [name, lib] : libraries()) out.push_back(name);
    return out;
}

std::shared_ptr<AssetLibrary> Assets::resolve(const std::string& id, std::string& local) {
    auto colon = id.find(':');
    // The prefix counts only if a library by that name exists. With no library "c", "c:/x" is
    // looked up whole in "default", and so is an id with a leading colon. The result is null when
    // there is no "default".
    if (colon != std::string::npos && colon > 0) {
        if (auto lib = getLibrary(id.substr(0, colon))) {
            local = id.substr(colon + 1);
            return lib;
        }
    }
    local = id;
    return getLibrary("default");
}

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    std::string local;
    auto lib = resolve(id, local);
    return lib && lib->exists(local, type);
}

std::vector<std::string> Assets::list(std::optional<AssetType> type) {
    std::vector<std::string> out;
    for (const auto& [name, lib] : libraries()) {
        // Ids from "default" keep no prefix, so each listed id resolves back to its own library.
        for (const std::string& id : lib->list(type)) out.push_back(name == "default" ? id : name + ":" + id);
    }
    return out;
}

std::string Assets::getPath(const std::string& id) {
    std::string local;
    auto lib = resolve(id, local);
    return lib ? lib->getPath(local) : "";
}

std::shared_ptr<graphics::Image> Assets::getImage(const std::string& id, bool useCache) {
    // The cache is keyed by the full id, prefix included.
    if (useCache && cache.enabled)
        if (auto img = cache.getImage(id)) return img;
    std::string local;
    auto lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::IMAGE)) {
        missing("image", id);
        return nullptr;
    }
    auto img = lib->getImage(local);
    if (!img) {
        failed(*lib, id, local);
        return nullptr;
    }
    if (useCache && cache.enabled) cache.setImage(id, img);
    return img;
}

std::shared_ptr<Bytes> Assets::getBytes(const std::string& id, bool useCache) {
    if (useCache && cache.enabled)
        if (auto b = cache.getBytes(id)) return b;
    std::string local;
    auto lib = resolve(id, local);
    // The existence check takes no kind, so bytes of any kind, images included, can be read here.
    if (!lib || !lib->exists(local)) {
        missing("binary", id);
        return nullptr;
    }
    auto b = lib->getBytes(local);
    if (!b) {
        failed(*lib, id, local);
        return nullptr;
    }
    if (useCache && cache.enabled) cache.setBytes(id, b);
    return b;
}

std::shared_ptr<Bytes> Assets::getAudioBytes(const std::string& id, bool useCache) {
    // The SOUND check accepts SOUND and MUSIC entries only.
    if (!exists(id, AssetType::SOUND)) {
        missing("sound", id);
        return nullptr;
    }
    return getBytes(id, useCache);
}

// Text is neither read from nor stored in the cache.
std::optional<std::string> Assets::getText(const std::string& id) {
    std::string local;
    auto lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::TEXT)) {
        missing("text", id);
        return std::nullopt;
    }
    auto t = lib->getText(local);
    // The failure is reported, but the empty result is still returned to the caller.
    if (!t) failed(*lib, id, local);
    return t;
}

// The font path mirrors getImage: cache, kind check, library, then report and cache store.
std::shared_ptr<runtime::Object> Assets::getFont(const std::string& id, bool useCache) {
    if (useCache && cache.enabled)
        if (auto f = cache.getFont(id)) return f;
    std::string local;
    auto lib = resolve(id, local);
    if (!lib || !lib->exists(local, AssetType::FONT)) {
        missing("font", id);
        return nullptr;
    }
    auto f = lib->getFont(local);
    if (!f) {
        failed(*lib, id, local);
        return nullptr;
    }
    if (useCache && cache.enabled) cache.setFont(id, f);
    return f;
}

}  // namespace hostkit::utils
