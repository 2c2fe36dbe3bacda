// Decoding the game's player sheet (519 × 12,824, RGBA): the platform's
// decoder, which hands back premultiplied pixels, against libpng alone
// writing straight RGBA, the floor of any decoder built on it.
#include <png.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/image/Png.h"
#include "tests/support/SourcePaths.h"

namespace {

// The bytes live in a function-local static, so the file is read once per process and no timed
// round pays for file input.
const std::vector<std::uint8_t>& sheet() {
    static const std::vector<std::uint8_t> bytes = [] {
        std::ifstream in(orbtest::sourcePath("assets/images/velora.png"), std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void BM_DecodePlayerSheet(benchmark::State& state) {
    const auto& bytes = sheet();
    for (auto _ : state) {
        native::image::Png::Decoded d;
        std::string error;
        if (!native::image::Png::decode(bytes, d, error)) state.SkipWithError(error.c_str());
        // Handing the pixel buffer to DoNotOptimize keeps the compiler from dropping the decode as
        // unused work.
        benchmark::DoNotOptimize(d.pixels.data());
    }
}
BENCHMARK(BM_DecodePlayerSheet)->Unit(benchmark::kMillisecond);

void BM_LibpngOnlyPlayerSheet(benchmark::State& state) {
    const auto& bytes = sheet();
    for (auto _ : state) {
        png_image image;
        // libpng's simplified API needs a zeroed png_image with its version set before begin_read.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        // The format is set after begin_read, which fills in the file's own format; RGBA is 4
        // bytes a pixel, so PNG_IMAGE_SIZE gives 519 × 12,824 × 4 = 26,622,624 bytes.
        image.format = PNG_FORMAT_RGBA;
        std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means packed rows; no background and no colormap are passed.
        png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr);
        png_image_free(&image);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_LibpngOnlyPlayerSheet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
