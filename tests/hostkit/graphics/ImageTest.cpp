/*
 * Tests decoding PNG bytes into premultiplied ARGB pixels, failed decodes, encode and decode round
 * trips, pixel access, and an asset type that decodes its resource when the runtime type registry
 * makes it. The helpers build small PNGs with pngtest::make from a shape of header fields and
 * rows. fromBytes returns null when decoding fails, while loadBytes on an existing image returns
 * false, sets lastError and leaves the pixels as they were. pixels() holds premultiplied values
 * and getPixel32 returns straight alpha, so the tests check both.
 */
#include "hostkit/graphics/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../PngBytes.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"

namespace {

using hostkit::graphics::Image;

// Channels of two ARGB values differ by at most `tol` (half-transparent
// colours go through a rounding when premultiplied).
::testing::AssertionResult near(std::uint32_t a, std::uint32_t b, int tol = 1) {
    // Walks the four 8-bit channels from blue at shift 0 up to alpha at shift 24; with tol 1,
    // channel values 0x64 and 0x65 pass, but 0x64 and 0x66 fail.
    for (int s = 0; s < 32; s += 8) {
        int ca = int((a >> s) & 0xFF), cb = int((b >> s) & 0xFF);
        if (ca - cb > tol || cb - ca > tol)
            return ::testing::AssertionFailure() << std::hex << a << " vs " << b;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::uint8_t> rgbaPng() {
    pngtest::PngShape s;
    s.width = 2;
    s.height = 2;
    // PNG colour type 6 is RGBA, so each pixel is four bytes in straight alpha.
    s.colorType = 6;
    // Row one is opaque red, then green at alpha 128; row two is blue at alpha 0, then white at
    // alpha 51.
    s.rows = {{255, 0, 0, 255, /**/ 0, 255, 0, 128}, {0, 0, 255, 0, /**/ 255, 255, 255, 51}};
    return pngtest::make(s);
}

// A 4 x 1 palette image: entry 0 transparent, entry 1 half transparent,
// entries 2 and 3 opaque (beyond the transparency chunk).
std::vector<std::uint8_t> palettePng(std::uint8_t bitDepth = 8) {
    pngtest::PngShape s;
    s.width = 4;
    s.height = 1;
    // PNG colour type 3 is indexed, so each pixel is an index into the palette.
    s.colorType = 3;
    s.bitDepth = bitDepth;
    s.palette = {10, 20, 30, /**/ 200, 100, 0, /**/ 0, 0, 255, /**/ 9, 9, 9};
    // Only entries 0 and 1 get alpha values; in PNG, palette entries past the end of the
    // transparency chunk are opaque.
    s.trns = {0, 128};
    if (bitDepth == 8) {
        s.rows = {{0, 1, 2, 3}};
    } else {  // 2 bits: four indices in one byte
        // At 2 bits per pixel the byte 0b00011011 holds indices 0, 1, 2, 3 from the high bits
        // down, the same row as the 8-bit case.
        s.rows = {{0b00011011}};
    }
    return pngtest::make(s);
}

TEST(Image, DecodesRgbaWithStraightAlphaIntoPremultipliedPixels) {
    auto img = Image::fromBytes(rgbaPng());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->get_width(), 2);
    EXPECT_EQ(img->get_height(), 2);
    EXPECT_TRUE(img->get_transparent());
    const auto& p = img->pixels();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], 0xFFFF0000u);
    EXPECT_EQ(p[1], 0x80008000u);  // green at alpha 128, premultiplied
    EXPECT_EQ(p[2], 0x00000000u);  // fully transparent blue is transparent black
    EXPECT_EQ(p[3], 0x33333333u);  // white at alpha 51
    EXPECT_EQ(img->getPixel32(0, 0), 0xFFFF0000u);
    // getPixel32 undoes the premultiplication: green 0x80 at alpha 0x80 comes back as 0xFF.
    EXPECT_EQ(img->getPixel32(1, 0), 0x8000FF00u);
    EXPECT_EQ(img->getPixel32(1, 1), 0x33FFFFFFu);
    // Coordinates outside the 2 x 2 image read as 0.
    EXPECT_EQ(img->getPixel32(5, 5), 0u);
}

TEST(Image, PaletteTransparencyEntriesBecomeTransparentPixels) {
    for (std::uint8_t depth : {std::uint8_t(8), std::uint8_t(2)}) {
        auto img = Image::fromBytes(palettePng(depth));
        ASSERT_NE(img, nullptr) << int(depth);
        EXPECT_TRUE(img->get_transparent());
        EXPECT_EQ(img->getPixel32(0, 0), 0x00000000u) << int(depth);
        // The alpha of entry 1 is kept exactly, but its colour channels may be off by one after
        // the premultiply round trip, so the next check uses near().
        EXPECT_EQ(img->pixels()[1] >> 24, 128u);
        // Palette entry 1 is 200, 100, 0, which is 0xC8, 0x64, 0x00, at alpha 0x80.
        EXPECT_TRUE(near(img->getPixel32(1, 0), 0x80C86400u)) << int(depth);
        EXPECT_EQ(img->getPixel32(2, 0), 0xFF0000FFu) << int(depth);
        // Entry 3 has no transparency value, so it reads as opaque 9, 9, 9.
        EXPECT_EQ(img->getPixel32(3, 0), 0xFF090909u) << int(depth);
    }
}

TEST(Image, OpaqueFormatsHaveFullAlpha) {
    pngtest::PngShape rgb;
    rgb.width = 1;
    rgb.colorType = 2;
    rgb.rows = {{1, 2, 3}};
    auto a = Image::fromBytes(pngtest::make(rgb));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->get_transparent());
    // RGB has no alpha channel, so alpha is 0xFF and bytes 1, 2, 3 go straight to red, green and
    // blue.
    EXPECT_EQ(a->pixels()[0], 0xFF010203u);

    pngtest::PngShape grey;
    grey.width = 8;
    grey.colorType = 0;
    grey.bitDepth = 1;
    // Greyscale at 1 bit reads from the high bit down: the first and last pixels are 1 (white) and
    // the six in between are 0 (black).
    grey.rows = {{0b10000001}};
    auto g = Image::fromBytes(pngtest::make(grey));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->pixels()[0], 0xFFFFFFFFu);
    EXPECT_EQ(g->pixels()[1], 0xFF000000u);
    EXPECT_EQ(g->pixels()[7], 0xFFFFFFFFu);
}

TEST(Image, DataThatDoesNotDecodeGivesNoImage) {
    std::vector<std::uint8_t> good = rgbaPng();
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<std::uint8_t> badCrc = good;
    badCrc[30] ^= 0xFF;  // inside IHDR's CRC or data
    std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    pngtest::PngShape huge;
    // The header claims 100000 x 100000 pixels but has only one short row, and must still give no
    // image.
    huge.width = 100000;
    huge.height = 100000;
    huge.rows = {{0, 0, 0, 0}};
    pngtest::PngShape shortRows;  // fewer image rows than the header says
    shortRows.width = 2;
    shortRows.height = 3;
    shortRows.rows = {{1, 2, 3, 4, 5, 6, 7, 8}};

    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, text, truncated, badCrc, pngtest::make(huge), pngtest::make(shortRows)};
    // The index in the failure message names the case: 0 empty, 1 text, 2 truncated, 3 bad CRC, 4
    // huge, 5 short rows.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Image::fromBytes(cases[i]), nullptr) << "case " << i;
    }
    // Decoding into an existing image keeps it as it was.
    Image img(3, 3, 0xFF00FF00);
    EXPECT_FALSE(img.loadBytes(text));
    // A failed load leaves a non-empty error text.
    EXPECT_FALSE(img.lastError().empty());
    EXPECT_EQ(img.get_width(), 3);
    EXPECT_EQ(img.getPixel32(2, 2), 0xFF00FF00u);
    // A path that does not exist also gives null.
    EXPECT_EQ(Image::fromFile("/no/such/file.png"), nullptr);
}

TEST(Image, EncodeThenDecodeKeepsThePixels) {
    // Half-transparent white at (2, 1) checks that a premultiplied value comes through encoding
    // and decoding unchanged.
    Image img(3, 2, 0x00000000);
    img.setPixel32(0, 0, 0xFFFF8000);
    img.setPixel32(1, 0, 0xFF000000);
    img.setPixel32(2, 1, 0x80FFFFFF);
    std::vector<std::uint8_t> png = img.encode();
    ASSERT_FALSE(png.empty());
    auto back = Image::fromBytes(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_width(), 3);
    EXPECT_EQ(back->get_height(), 2);
    EXPECT_EQ(back->pixels(), img.pixels());
    // Any format name other than the default gives an empty result, and so does encoding an empty
    // image.
    EXPECT_TRUE(img.encode("jpg").empty());
    EXPECT_TRUE(Image().encode().empty());
}

TEST(Image, FillConstructorAndPixelAccess) {
    Image img(2, 1, 0x80FF0000);
    // The fill colour is premultiplied on construction: red 0xFF at alpha 0x80 is stored as 0x80.
    EXPECT_EQ(img.pixels()[0], 0x80800000u);
    img.setPixel32(-1, 0, 0xFFFFFFFF);  // ignored
    img.setPixel32(1, 0, 0xFF00FF00);
    EXPECT_EQ(img.getPixel32(1, 0), 0xFF00FF00u);
    EXPECT_EQ(Image(0, 5).get_width(), 0);
    // Negative sizes give no pixels at all.
    EXPECT_TRUE(Image(-1, -1).pixels().empty());
}

// An asset class: an image that decodes its embedded resource when made.
struct LogoAsset : Image {
    // The key under which the test adds the PNG bytes before it makes the asset by its type name.
    static inline std::string resourceName = "__ASSET__:image_test_logo";
    // Decoding happens in the constructor, so any path that makes a LogoAsset, the factory
    // included, gets a decoded image.
    LogoAsset() { loadResource(resourceName); }
};

TEST(Image, AnAssetClassMadeByNameDecodesItsResource) {
    // Static, so the bytes live for the rest of the process.
    static const std::vector<std::uint8_t> bytes = palettePng();
    runtime::Resources::add(LogoAsset::resourceName, bytes);
    // Static, so the type is defined only once, even when the test body runs again.
    [[maybe_unused]] static const auto reg =
        runtime::Type::define<LogoAsset>("__ASSET__test_logo").super<Image>().factory([] {
            return std::make_shared<LogoAsset>();
        });
    // Making the instance by name runs the registered factory, and with it LogoAsset's constructor
    // and its decode.
    auto obj = runtime::Type::byName("__ASSET__test_logo")->createInstance();
    auto img = std::dynamic_pointer_cast<Image>(obj);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->get_width(), 4);
    // Pixel (0, 0) uses palette entry 0, which is fully transparent.
    EXPECT_EQ(img->getPixel32(0, 0), 0u);
    // The super<Image>() link is what makes the asset a subclass of the registered Image type.
    EXPECT_TRUE(runtime::Type::byName("__ASSET__test_logo")
                    ->isSubclassOf(*runtime::Type::byName("hostkit.graphics.Image")));
}

}  // namespace
