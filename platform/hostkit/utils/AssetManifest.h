#pragma once
// An asset library's manifest, read from JSON:
//   { "name": "default", "libraryType": null, "libraryArgs": [...],
//     "version": 3, "rootPath": "..", "assets": [
//       { "id": "assets/images/cloud_8.png", "path": "assets/images/cloud_8.png",
//         "type": "IMAGE", "size": 16035, "preload": true,
//         "className": "__ASSET__assets_images_cloud_8_png" }, ... ] }
// "id" defaults to "path"; "size" (the weight in the preload progress) to 100.
// "rootPath" is joined after the manifest's own folder; entry paths are
// relative to the result. Up to version 2 "assets" may be a text in the
// platform's serialised form, which this reader does not take: such a
// manifest must list its entries as a JSON array.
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
    bool preload = false;
    std::string className;  // embedded asset: made by this class, its file never opened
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

    // Reads and checks the manifest file. Throws runtime::Exception with a
    // message naming the file and what is wrong.
    static AssetManifest fromFile(const std::string& path);
    // Parses manifest text; `source` names it in error messages and its folder
    // is the base of "rootPath".
    static AssetManifest parse(std::string_view json, const std::string& source);
};

}  // namespace hostkit::utils
