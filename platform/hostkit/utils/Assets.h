#pragma once
// The asset registry: named asset libraries, lookups by id and kind, and the
// cache. An id "name:rest" whose "name" is a registered library looks in that
// library; any other id looks in the library "default".
//
//   Assets::libraryPaths["default"] = "./manifest/default.json";
//   Assets::loadLibrary("default");            // or through the Preloader
//   auto image = Assets::getImage("assets/images/cloud_8.png");
//
// A lookup of an id that no library has, or of a kind it is not, gives null
// and writes one line to standard error saying so; exists() never writes. An
// asset its library cannot make gives null and one line with the reason,
// once for each fault: not again when it is asked for again, nor when the
// preloader has named it already.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/app/Event.h"
#include "hostkit/utils/AssetCache.h"
#include "hostkit/utils/AssetType.h"

namespace hostkit::graphics {
class Image;
}

namespace hostkit::utils {

class AssetLibrary;
class Bytes;

class Assets {
public:
    // Library name -> manifest path, read by loadLibrary.
    static std::map<std::string, std::string>& libraryPaths;
    // The folder a relative manifest path is read under ("./manifest/x.json"
    // is "<basePath>/manifest/x.json"); empty: the working folder. A program
    // sets it to where its data lies, so that it runs from any folder.
    static std::string& basePath;
    static AssetCache& cache;
    // Raised when a library is registered, replaced or unloaded.
    static app::Event<void()>& onChange;

    // The registered library of that name, or null.
    static std::shared_ptr<AssetLibrary> getLibrary(const std::string& name);
    // Registers (or, with null, removes) a library under a name.
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    // Reads the library's manifest from libraryPaths (under basePath when
    // relative), registers and returns it. Throws runtime::Exception naming the file and the fault (no path
    // for the name, missing or malformed manifest).
    static std::shared_ptr<AssetLibrary> loadLibrary(const std::string& name);
    static void unloadLibrary(const std::string& name);
    static std::vector<std::string> libraryNames();

    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);
    static std::vector<std::string> list(std::optional<AssetType> type = std::nullopt);
    static std::string getPath(const std::string& id);

    static std::shared_ptr<graphics::Image> getImage(const std::string& id, bool useCache = true);
    static std::shared_ptr<Bytes> getBytes(const std::string& id, bool useCache = true);
    static std::optional<std::string> getText(const std::string& id);
    static std::shared_ptr<runtime::Object> getFont(const std::string& id, bool useCache = true);
    // A sound or music asset's bytes (WAV or Ogg data).
    static std::shared_ptr<Bytes> getAudioBytes(const std::string& id, bool useCache = true);

private:
    // The library an id names and the id within it.
    static std::shared_ptr<AssetLibrary> resolve(const std::string& id, std::string& local);
};

}  // namespace hostkit::utils
