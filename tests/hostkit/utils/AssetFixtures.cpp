/*
 * Builds the shared asset fixtures. TempDir gives each instance a fresh numbered scratch folder
 * and removes it on destruction, and write makes parent folders and returns the file's path.
 * registerAssets adds two embedded resources and defines three classes by name, once per process.
 * RedImage loads its pixels from one resource, while BeepSound shares the other's bytes. These
 * keys and class names are the ones the test manifests refer to.
 */
#include "AssetFixtures.h"

#include <fstream>

#include "../PngBytes.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"
#include "tests/support/ScratchDir.h"

namespace assettest {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The static counter gives each TempDir in the process its own folder. remove_all first clears
    // anything left from an earlier run.
    static int serial = 0;
    path_ = orbtest::scratchDir("orb-assets-" + std::to_string(++serial));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    fs::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& content) const {
    return write(name, std::vector<std::uint8_t>(content.begin(), content.end()));
}

std::string TempDir::write(const std::string& name, const std::vector<std::uint8_t>& content) const {
    fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
    return p.string();
}

std::vector<std::uint8_t> tinyPng() {
    pngtest::PngShape s;
    s.width = 2;
    // A single row of two RGBA pixels: opaque red (255,0,0,255), then transparent black.
    s.rows = {{255, 0, 0, 255, 0, 0, 0, 0}};
    return pngtest::make(s);
}

const std::vector<std::uint8_t>& beepBytes() {
    static const std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E'};
    return b;
}

RedImage::RedImage() { loadResource("__ASSET__:image___ASSET__test_images_red_png"); }

BeepSound::BeepSound() { shareResource("__ASSET__:file___ASSET__test_sounds_beep_wav"); }

void registerAssets() {
    // The flag makes later calls no-ops, so every test's SetUp can call this while each class and
    // resource is defined only once.
    static bool done = false;
    if (done) return;
    done = true;
    static const std::vector<std::uint8_t> png = tinyPng();
    runtime::Resources::add("__ASSET__:image___ASSET__test_images_red_png", png);
    runtime::Resources::add("__ASSET__:file___ASSET__test_sounds_beep_wav", beepBytes());
    runtime::Type::define<RedImage>("__ASSET__test_images_red_png")
        .super<hostkit::graphics::Image>()
        .factory([] { return std::make_shared<RedImage>(); });
    runtime::Type::define<BeepSound>("__ASSET__test_sounds_beep_wav")
        .super<hostkit::utils::Bytes>()
        .factory([] { return std::make_shared<BeepSound>(); });
    runtime::Type::define<FaceFont>("__ASSET__test_fonts_face_otf").factory([] {
        return std::make_shared<FaceFont>();
    });
}

}  // namespace assettest
