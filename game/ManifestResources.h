#pragma once
// Sets up the game's assets at start-up, before the window and the preloader
// exist: the root path for library files, the four embedded fonts in the
// display layer's font registry (the game's Blippo Black and MOBO, then the
// engine's default and debugger fonts), and the manifest path of the asset
// library "default" ("manifest/default.json" under the root path). The
// library itself is loaded later by the platform preloader, from the two
// preload lists.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace hostkit::utils {
class AssetLibrary;
}

namespace game {

class ManifestResources {
public:
    // Libraries that already exist and that the preloader must load.
    static std::vector<std::shared_ptr<hostkit::utils::AssetLibrary>> preloadLibraries;
    // Libraries that the preloader must load by name.
    static std::vector<std::string> preloadLibraryNames;
    // Where library files are looked up; after init it always ends with "/"
    // (empty before).
    static std::string rootPath;

    // The display-layer font classes registered by init, in this order.
    static const std::vector<std::string>& fontClasses();

    // `config` is an optional record; only its field "rootPath" is read (a
    // value that is null or empty counts as absent). Without it the root path
    // is "./". Throws runtime::Exception when a font class is not registered.
    static void init(const runtime::Dynamic& config = nullptr);
};

}  // namespace game
