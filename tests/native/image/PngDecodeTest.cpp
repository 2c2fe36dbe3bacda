// The decoder's premultiplied pixels against a reference built in two plain
// steps: libpng's straight RGBA output, then each channel premultiplied and
// rounded to nearest. Every PNG in the repository and small files of each
// colour type and depth must decode to the same words.
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hostkit/PngBytes.h"
#include "native/image/Png.h"
#include "tests/support/SourcePaths.h"

namespace Png = native::image::Png;

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Reference {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

Reference reference(const Bytes& bytes) {
    Reference r;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return r;
    image.format = PNG_FORMAT_RGBA;
    Bytes rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return r;
    }
    r.ok = true;
    r.width = int(image.width);
    r.height = int(image.height);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const std::uint32_t red = rgba[i], green = rgba[i + 1], blue = rgba[i + 2], a = rgba[i + 3];
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        r.pixels.push_back(a == 0 ? 0 : a << 24 | mul(red) << 16 | mul(green) << 8 | mul(blue));
    }
    png_image_free(&image);
    return r;
}

Bytes fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Decodes with both and reports the first pixel that differs.
void expectSameAsReference(const Bytes& bytes, const std::string& what) {
    SCOPED_TRACE(what);
    const Reference want = reference(bytes);
    ASSERT_TRUE(want.ok);
    Png::Decoded got;
    std::string error;
    ASSERT_TRUE(Png::decode(bytes, got, error)) << error;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i]) {
            ADD_FAILURE() << "pixel " << i % std::size_t(got.width) << ", " << i / std::size_t(got.width)
                          << ": " << std::hex << got.pixels[i] << " against " << want.pixels[i];
            return;
        }
}

TEST(PngDecode, EveryPngOfTheRepositoryDecodesLikeTheReference) {
    int files = 0;
    for (const char* folder : {"assets", "orb"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(orbtest::sourcePath(folder))) {
            if (entry.path().extension() != ".png") continue;
            expectSameAsReference(fileBytes(entry.path()), entry.path().string());
            ++files;
        }
    // The game's sheets and the engine's images are all there.
    EXPECT_GT(files, 30);
}

TEST(PngDecode, EachColourTypeAndDepthDecodesLikeTheReference) {
    using pngtest::PngShape;
    PngShape rgba{2, 2, 8, 6, {}, {}, {{255, 0, 0, 255, 10, 200, 30, 128}, {0, 0, 0, 0, 255, 255, 255, 1}}};
    PngShape rgb{2, 1, 8, 2, {}, {}, {{1, 2, 3, 250, 251, 252}}};
    PngShape grey{3, 1, 8, 0, {}, {}, {{0, 128, 255}}};
    PngShape greyAlpha{2, 1, 8, 4, {}, {}, {{200, 100, 50, 0}}};
    PngShape palette{4, 1, 8, 3, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}, {255, 128, 0}, {{0, 1, 2, 3}}};
    PngShape lowDepth{8, 1, 2, 0, {}, {}, {{0x1B, 0xE4}}};
    PngShape deep{
        1, 2, 16, 6, {}, {}, {{0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF, 0x80, 0x00}, {0, 0, 0, 0, 0, 0, 0, 0}}};
    PngShape deepRgb{1, 1, 16, 2, {}, {}, {{0xFF, 0x00, 0x7F, 0xFF, 0x00, 0x01}}};
    PngShape greyKey{2, 1, 8, 0, {}, {0, 77}, {{77, 78}}};
    // Every channel value under every alpha: x is the value, y the alpha.
    PngShape everyPair{256, 256, 8, 6, {}, {}, {}};
    for (int a = 0; a < 256; ++a) {
        std::vector<std::uint8_t> row;
        for (int c = 0; c < 256; ++c)
            row.insert(row.end(),
                       {std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c ^ 0x5A), std::uint8_t(a)});
        everyPair.rows.push_back(row);
    }
    const struct {
        const char* name;
        const PngShape* shape;
        bool alpha;
    } cases[] = {{"rgba", &rgba, true},       {"rgb", &rgb, false},
                 {"grey", &grey, false},      {"greyAlpha", &greyAlpha, true},
                 {"palette", &palette, true}, {"lowDepth", &lowDepth, false},
                 {"deep", &deep, true},       {"deepRgb", &deepRgb, false},
                 {"greyKey", &greyKey, true}, {"everyPair", &everyPair, true}};
    for (const auto& c : cases) {
        const Bytes bytes = pngtest::make(*c.shape);
        expectSameAsReference(bytes, c.name);
        Png::Decoded d;
        std::string error;
        ASSERT_TRUE(Png::decode(bytes, d, error)) << c.name;
        EXPECT_EQ(d.hasAlpha, c.alpha) << c.name;
    }
}

TEST(PngDecode, DamagedDataFailsWithAReasonAndLeavesNoImage) {
    pngtest::PngShape shape{16, 16, 8, 6, {}, {}, {}};
    shape.rows.assign(16, std::vector<std::uint8_t>(64, 200));
    const Bytes whole = pngtest::make(shape);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", Bytes(whole.begin(), whole.begin() + 8)},
        {"cut in the image data", Bytes(whole.begin(), whole.begin() + long(whole.size() / 2))},
        {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Png::Decoded d;
        d.width = 5;
        d.pixels.assign(3, 1);
        std::string error;
        EXPECT_FALSE(Png::decode(c.bytes, d, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(d.pixels.empty()) << c.name;
        EXPECT_EQ(d.width, 0) << c.name;
    }
}

// A decoded image takes width x height x 4 bytes, at most 64 MiB: the header
// alone decides, so a file of a few hundred bytes that declares more is
// refused with the reason before any pixel memory is taken, and an image of
// exactly the bound still decodes.
TEST(PngDecode, AnImageOfMoreThan64MiBOfPixelsIsRefusedFromItsHeader) {
    struct Case {
        std::uint32_t width, height;
        bool decodes;
    };
    const Case cases[] = {
        {8192, 8192, false},  {4097, 4096, false}, {65535, 65535, false},
        {1000000, 17, false}, {4096, 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // One-bit grey: the bound's worth of pixels in a 2 MiB file. The
        // refused ones carry a single row, so only their header is whole.
        pngtest::PngShape shape{c.width, c.height, 1, 0, {}, {}, {}};
        shape.rows.assign(c.decodes ? c.height : 1, std::vector<std::uint8_t>((c.width + 7) / 8, 0x5A));
        Png::Decoded d;
        std::string error;
        ASSERT_EQ(Png::decode(pngtest::make(shape), d, error), c.decodes) << error;
        if (c.decodes) {
            EXPECT_EQ(d.pixels.size() * 4, Png::kMaxDecodedBytes);
            continue;
        }
        EXPECT_EQ(error, "image size " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                             " needs " + std::to_string(std::uint64_t(c.width) * c.height * 4) +
                             " bytes of pixels, more than the 67108864 allowed");
        EXPECT_TRUE(d.pixels.empty());
    }
}

}  // namespace
