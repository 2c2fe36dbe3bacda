#pragma once
// Saves a bitmap as a PNG for a person to look at, when the environment
// names a folder in ORB_SHOT_DIR (nothing is written otherwise).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hostkit/graphics/Image.h"
#include "stagekit/display/BitmapData.h"

inline void saveShot(const stagekit::display::BitmapData& bitmap, const std::string& name) {
    const char* dir = std::getenv("ORB_SHOT_DIR");
    if (!dir || !*dir) return;
    hostkit::graphics::Image image(bitmap.get_width(), bitmap.get_height());
    const auto n =
        static_cast<std::size_t>(bitmap.get_width()) * static_cast<std::size_t>(bitmap.get_height());
    for (std::size_t i = 0; i < n; ++i) image.pixels()[i] = bitmap.data()[i];
    const auto bytes = image.encode();
    std::filesystem::create_directories(dir);
    std::ofstream(std::filesystem::path(dir) / (name + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
