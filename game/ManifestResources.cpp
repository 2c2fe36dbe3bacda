/*
 * Sets up the game's assets at start-up. init resets the three shared fields and derives the root
 * path from the optional configuration. It registers each font class named by fontClasses with the
 * font registry, points the library "default" at its manifest under the root, and queues that
 * library for the preloader, either as an object or by name.
 */
#include "game/ManifestResources.h"

#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "runtime/Exception.h"
#include "runtime/Type.h"
#include "stagekit/text/Font.h"

namespace game {

std::vector<std::shared_ptr<hostkit::utils::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;
std::string ManifestResources::rootPath;

const std::vector<std::string>& ManifestResources::fontClasses() {
    static const std::vector<std::string>* names = new std::vector<std::string>{
        "__ASSET__STAGEKIT__assets_fonts_blippo_black_otf",
        "__ASSET__STAGEKIT__assets_fonts_mobo_otf",
        "__ASSET__STAGEKIT__orb_fonts_nokiafc22_ttf",
        "__ASSET__STAGEKIT__orb_fonts_monsterrat_ttf",
    };
    return *names;
}

void ManifestResources::init(const runtime::Dynamic& config) {
    // Cleared first, so a second init starts from nothing instead of adding to the lists it built
    // before.
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.clear();

    // An empty root would turn the manifest path into "/manifest/...", the
    // file system's root: it counts as no root path.
    const runtime::Dynamic& root = config["rootPath"];
    if (!root.isNull()) {
        rootPath = root.toString();
        // For example "data" becomes "data/", so the manifest path is
        // "data/manifest/default.json".
        if (!rootPath.empty() && rootPath.back() != '/') rootPath += '/';
    }
    if (rootPath.empty()) rootPath = "./";

    for (const std::string& name : fontClasses()) {
        const runtime::Type* type = runtime::Type::byName(name);
        if (!type) throw runtime::Exception("ManifestResources: no font class " + name);
        stagekit::text::Font::registerFont(*type);
    }

    hostkit::utils::Assets::libraryPaths["default"] = rootPath + "manifest/default.json";

    // A library that getLibrary already yields is queued as itself; otherwise only its name is
    // queued, for the preloader to load.
    if (auto library = hostkit::utils::Assets::getLibrary("default")) {
        preloadLibraries.push_back(library);
    } else {
        preloadLibraryNames.push_back("default");
    }
}

}  // namespace game
