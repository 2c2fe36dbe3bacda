#pragma once
// Shared fixtures of the asset tests: a temporary folder for manifests and
// files, and asset classes registered by name whose bytes are embedded
// resources added at run time.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Object.h"

namespace assettest {

// A folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    // Writes a file (folders made as needed); returns its path.
    std::string write(const std::string& name, const std::string& content) const;
    std::string write(const std::string& name, const std::vector<std::uint8_t>& content) const;

private:
    std::filesystem::path path_;
};

// A 2 x 1 RGBA PNG: opaque red, transparent.
std::vector<std::uint8_t> tinyPng();

// Registered as "__ASSET__test_images_red_png" (resource
// "__ASSET__:image___ASSET__test_images_red_png").
struct RedImage : hostkit::graphics::Image {
    RedImage();
};
// Registered as "__ASSET__test_sounds_beep_wav"; shares its resource's bytes.
struct BeepSound : hostkit::utils::Bytes {
    BeepSound();
};
// Registered as "__ASSET__test_fonts_face_otf": stands in for a font class.
struct FaceFont : runtime::Object {
    std::string name = "Face";
};
// Bytes of the embedded sound resource.
const std::vector<std::uint8_t>& beepBytes();
// Registers the classes and resources above (idempotent).
void registerAssets();

}  // namespace assettest
