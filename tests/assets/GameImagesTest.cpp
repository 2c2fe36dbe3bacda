// The game's 29 images: every id resolves to an embedded PNG of the stated
// size and format, equal to the committed file, and the pixels that the game's
// hit tests, frame layouts and clicks rely on are there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

using namespace assets_test;

// One expected image: the id is both the committed file's path and, through className, the name of
// the embedded resource. palette true means PNG colour type 3 with PLTE and tRNS chunks; false
// means colour type 6, 8-bit RGBA.
struct ImageCase {
    const char* id;
    std::uint32_t width, height;
    bool palette;
};

// Each id must keep matching a committed file, and the first test asserts 29 rows, so adding an
// image means adding a row here and changing that count.
const std::vector<ImageCase> kImages = {
    {"assets/images/back.png", 147, 145, true},          {"assets/images/boss_body.png", 989, 1079, false},
    {"assets/images/boss_bullet.png", 71, 71, true},     {"assets/images/boss_eyes.png", 136, 180, false},
    {"assets/images/boss_mouth.png", 117, 640, false},   {"assets/images/cloud_1.png", 515, 335, false},
    {"assets/images/cloud_2.png", 361, 309, false},      {"assets/images/cloud_3.png", 473, 357, false},
    {"assets/images/cloud_4.png", 391, 297, false},      {"assets/images/cloud_5.png", 451, 357, false},
    {"assets/images/cloud_6.png", 345, 321, false},      {"assets/images/cloud_7.png", 381, 249, false},
    {"assets/images/cloud_8.png", 449, 271, false},      {"assets/images/cloud_9.png", 429, 309, false},
    {"assets/images/enemy_1.png", 151, 151, true},       {"assets/images/enemy_2.png", 153, 207, true},
    {"assets/images/enemy_3.png", 239, 235, false},      {"assets/images/enemy_4.png", 257, 233, false},
    {"assets/images/enemy_particle.png", 30, 30, false}, {"assets/images/feather.png", 38, 22, false},
    {"assets/images/halo.png", 50, 250, false},          {"assets/images/heart.png", 69, 69, false},
    {"assets/images/menu_large.png", 529, 595, false},   {"assets/images/menu_mini.png", 328, 206, false},
    {"assets/images/menu_small.png", 544, 314, false},   {"assets/images/power_fill.png", 84, 84, false},
    {"assets/images/power_outline.png", 84, 84, false},  {"assets/images/stars.png", 1920, 1080, true},
    {"assets/images/velora.png", 519, 12824, false},
};

// Builds the resource name the same way the first test does, "__ASSET__:image_" plus
// className(id). It decodes the embedded bytes, not the file on disk.
Pixels pixelsOf(const std::string& id) { return decodePng(resource("__ASSET__:image_" + className(id))); }

TEST(GameImages, EveryIdIsAnEmbeddedPngOfItsSizeAndFormat) {
    ASSERT_EQ(kImages.size(), 29u);
    for (const auto& c : kImages) {
        SCOPED_TRACE(c.id);
        const std::string res = "__ASSET__:image_" + className(c.id);
        Bytes bytes = resource(res);
        // An ASSERT inside the loop returns from the whole test, so one missing resource skips
        // every id after it.
        ASSERT_FALSE(bytes.empty()) << res;
        // Comparing with file(c.id) ties the embedded copy to the committed PNG, so a changed file
        // that was not embedded again fails here before any header check.
        EXPECT_EQ(bytes, file(c.id)) << "embedded bytes differ from the committed file";
        Png png = parsePng(bytes);
        ASSERT_TRUE(png.valid);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.interlace, 0);
        // PNG colour types from the standard: 3 is indexed and 6 is truecolour with alpha. Both
        // are held to 8 bits per channel and no interlacing.
        EXPECT_EQ(png.colorType, c.palette ? 3 : 6);
        EXPECT_FALSE(png.has("tIME")) << "no time stamps";
        if (c.palette) {
            ASSERT_TRUE(png.has("PLTE"));
            ASSERT_TRUE(png.has("tRNS"));
            ASSERT_FALSE(png.transparency.empty());
            // tRNS may hold fewer alpha entries than the palette has colours, but not more. PLTE
            // stores three bytes per colour, hence the division by 3.
            EXPECT_LE(png.transparency.size(), png.palette.size() / 3);
            EXPECT_EQ(png.transparency[0], 0) << "entry 0 is the transparent background";
        }
        // A full decode must agree with the header's size, not only parse.
        Pixels px = decodePng(bytes);
        ASSERT_EQ(px.width, c.width);
        ASSERT_EQ(px.height, c.height);
    }
}

TEST(GameImages, PaletteTransparencyDecodesToTransparentPixels) {
    for (const char* id :
         {"assets/images/back.png", "assets/images/boss_bullet.png", "assets/images/enemy_1.png",
          "assets/images/enemy_2.png", "assets/images/stars.png"}) {
        SCOPED_TRACE(id);
        Pixels px = pixelsOf(id);
        ASSERT_FALSE(px.rgba.empty());
        // Palette index 0 is transparent, so the opposite corners must decode to alpha 0.
        EXPECT_EQ(px.alpha(0, 0), 0);
        EXPECT_EQ(px.alpha(px.width - 1, px.height - 1), 0);
        // count(..., 1) is used as the number of pixels with alpha of at least 1, so subtracting
        // it from the area leaves the fully clear ones. For stars.png that needs more than
        // 2,073,600 / 10 = 207,360 clear pixels.
        std::size_t clear = px.width * px.height - px.count(0, 0, px.width, px.height, 1);
        EXPECT_GT(clear, px.width * px.height / 10) << "a transparent background";
        // At least one pixel must be fully opaque, so an all-clear image fails.
        EXPECT_GT(px.count(0, 0, px.width, px.height, 255), 0u);
    }
}

TEST(GameImages, PlayerSheetHasTwentyEightFramesWithAnOpaqueCoreInTheHitBox) {
    Pixels px = pixelsOf("assets/images/velora.png");
    // The sheet stacks frames vertically at 458 rows each: 12824 / 458 = 28 with no remainder.
    ASSERT_EQ(px.height % 458, 0u);
    ASSERT_EQ(px.height / 458, 28u);
    for (std::uint32_t f = 0; f < 28; ++f) {
        SCOPED_TRACE(f);
        // Frame f starts at row f × 458; for example, frame 3 starts at row 1374.
        const std::uint32_t top = f * 458;
        // The 60 × 60 box at (426, 270): the heroine's core, solid.
        EXPECT_EQ(px.alpha(456, top + 300), 255);
        // More than 55 percent of the box must be opaque, not just its centre.
        EXPECT_GT(px.opaqueShare(426, top + 270, 60, 60), 0.55);
        // The figure fills the frame to the left and above the box.
        EXPECT_GT(px.count(0, top, 300, 458, 1), 2000u);
        EXPECT_GT(px.count(0, top, 519, 200, 1), 1000u);
        // Frame edges stay clear so neighbouring frames never bleed.
        EXPECT_EQ(px.count(0, top, 519, 1, 40), 0u);
        EXPECT_EQ(px.count(0, top + 457, 519, 1, 40), 0u);
    }
    // The frames differ: the spin moves.
    EXPECT_NE(Bytes(px.rgba.begin(), px.rgba.begin() + 519 * 458 * 4),
              Bytes(px.rgba.begin() + 519 * 458 * 4 * 7, px.rgba.begin() + 519 * 458 * 4 * 8));
}

// frameHeight × frames must equal the image height exactly. minOpaquePerFrame is the least number
// of alpha-255 pixels every frame needs.
struct SheetCase {
    const char* id;
    std::uint32_t frameHeight, frames;
    std::size_t minOpaquePerFrame;
};

TEST(GameImages, SheetsSplitIntoDistinctFramesWithSolidPixels) {
    const std::vector<SheetCase> sheets = {
        {"assets/images/halo.png", 50, 5, 150},
        {"assets/images/boss_mouth.png", 128, 5, 1000},
        {"assets/images/boss_eyes.png", 90, 2, 1500},
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.id);
        Pixels px = pixelsOf(s.id);
        // These products match kImages: halo 50 × 5 = 250, mouth 128 × 5 = 640, eyes 90 × 2 = 180.
        ASSERT_EQ(px.height, s.frameHeight * s.frames);
        std::vector<Bytes> frames;
        for (std::uint32_t f = 0; f < s.frames; ++f) {
            EXPECT_GE(px.count(0, f * s.frameHeight, px.width, s.frameHeight, 255), s.minOpaquePerFrame) << f;
            const std::size_t row = px.width * 4;
            // A row is width × 4 RGBA bytes, so frame f spans f × frameHeight rows of them. For
            // halo, a row is 200 bytes and each frame is 10,000 bytes.
            frames.emplace_back(px.rgba.begin() + f * s.frameHeight * row,
                                px.rgba.begin() + (f + 1) * s.frameHeight * row);
        }
        // Every pair is compared, so two equal frames anywhere in a sheet fail, not only
        // neighbours.
        for (std::size_t a = 0; a < frames.size(); ++a)
            for (std::size_t b = a + 1; b < frames.size(); ++b)
                EXPECT_NE(frames[a], frames[b]) << a << " " << b;
    }
    // The mouth opens: frame 4 shows more of the dark inside than frame 0.
    Pixels mouth = pixelsOf("assets/images/boss_mouth.png");
    // Width 117 and frame height 128 come from the 117 × 640 sheet, and frame 4 starts at row 512.
    EXPECT_GT(mouth.count(0, 4 * 128, 117, 128, 255), 2 * mouth.count(0, 0, 117, 128, 255));
}

struct SolidCase {
    const char* id;
    double minOpaqueShare;  // of the whole image
    // (x, y) pixel positions that must have alpha 255.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> solidPoints;
};

TEST(GameImages, HitShapesAreFullyOpaqueWhereTheGameTestsThem) {
    const std::vector<SolidCase> cases = {
        {"assets/images/enemy_1.png", 0.6, {{75, 75}, {40, 75}, {110, 75}}},
        {"assets/images/enemy_2.png", 0.5, {{76, 40}, {76, 103}, {76, 170}}},
        {"assets/images/enemy_3.png", 0.4, {{119, 117}}},
        {"assets/images/enemy_4.png", 0.4, {{128, 116}}},
        // Bullets come out at (69, 429) of the body; eyes and mouth sit on the left.
        {"assets/images/boss_body.png", 0.5, {{69, 429}, {86, 267}, {20, 400}, {300, 500}, {600, 900}}},
        {"assets/images/boss_bullet.png", 0.6, {{35, 35}, {10, 35}, {60, 35}, {35, 10}, {35, 60}}},
        {"assets/images/power_fill.png", 0.5, {{42, 42}, {15, 42}, {69, 42}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Pixels px = pixelsOf(c.id);
        ASSERT_FALSE(px.rgba.empty());
        // The share over the whole image bounds how much of each sprite may be clear.
        EXPECT_GE(px.opaqueShare(0, 0, px.width, px.height), c.minOpaqueShare);
        for (auto [x, y] : c.solidPoints) EXPECT_EQ(px.alpha(x, y), 255) << x << "," << y;
        // The top-left corner must be clear in each of these images.
        EXPECT_EQ(px.alpha(0, 0), 0);
    }
    // The boss bullet is also the player's hit shape: a solid disc.
    Pixels bullet = pixelsOf("assets/images/boss_bullet.png");
    // Pixel centres are at x + 0.5 and the disc centre is (35.5, 35.5) with radius 29. For
    // example, (6, 35) gives dx = -29, dy = 0 and lies exactly on the edge, so it is checked,
    // while (5, 35) gives dx = -30 and is not.
    for (std::uint32_t y = 0; y < 71; ++y)
        for (std::uint32_t x = 0; x < 71; ++x) {
            double dx = x + 0.5 - 35.5, dy = y + 0.5 - 35.5;
            if (dx * dx + dy * dy <= 29.0 * 29.0) {
                // ASSERT stops at the first clear pixel instead of reporting hundreds.
                ASSERT_EQ(bullet.alpha(x, y), 255) << x << "," << y;
            }
        }
}

TEST(GameImages, PanelsAreSolidOverTheirShapeAndClearAroundIt) {
    struct Panel {
        const char* id;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> inside;
    };
    const std::vector<Panel> panels = {
        {"assets/images/menu_small.png", {{272, 157}, {272, 235}, {60, 60}, {484, 254}}},
        {"assets/images/menu_large.png", {{264, 297}, {150, 90}, {200, 520}}},
        {"assets/images/menu_mini.png", {{164, 103}, {30, 30}, {298, 176}}},
        {"assets/images/back.png", {{73, 72}, {20, 72}, {126, 72}}},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p.id);
        Pixels px = pixelsOf(p.id);
        for (auto [x, y] : p.inside) EXPECT_EQ(px.alpha(x, y), 255) << x << "," << y;
        // The corners come from the decoded size, so they follow any change in a panel's
        // dimensions.
        for (auto [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                 {0, 0}, {px.width - 1, 0}, {0, px.height - 1}, {px.width - 1, px.height - 1}})
            EXPECT_EQ(px.alpha(x, y), 0) << "corner " << x << "," << y;
        if (std::string(p.id) == "assets/images/back.png") continue;  // an arrow, no label
        // Black labels must read: the face is light.
        std::uint32_t c = px.rgb(px.width / 2, px.height / 2);
        // Weights 3, 6 and 1 out of 10 apply to the high, middle and low bytes of rgb(). For
        // example, 0xE0E0E0 gives 224 × 10 = 2240, and lum / 10 = 224 is above 170.
        int lum = ((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255);
        EXPECT_GT(lum / 10, 170) << std::hex << c;
    }
    Pixels outline = pixelsOf("assets/images/power_outline.png");
    // (42, 42) is the centre of the 84 × 84 outline. The centre and (42, 20) must be clear, while
    // (42, 4), near the top edge, must be opaque.
    EXPECT_EQ(outline.alpha(42, 42), 0) << "the gauge fill shows through the outline";
    EXPECT_EQ(outline.alpha(42, 20), 0);
    EXPECT_EQ(outline.alpha(42, 4), 255);
}

TEST(GameImages, CloudsAreTopsWithSoftEdgesAndMassReachingTheBottom) {
    // Covers the nine cloud ids listed in kImages.
    for (int i = 1; i <= 9; ++i) {
        const std::string id = "assets/images/cloud_" + std::to_string(i) + ".png";
        SCOPED_TRACE(id);
        Pixels px = pixelsOf(id);
        ASSERT_FALSE(px.rgba.empty());
        // Fewer than half of the top row may carry any alpha, while more than half of the bottom
        // row must reach alpha 200.
        EXPECT_LT(px.count(0, 0, px.width, 1, 1), px.width / 2) << "billows, not a flat top";
        EXPECT_GT(px.count(0, px.height - 1, px.width, 1, 200), px.width / 2) << "mass down to the bottom";
        // Partly transparent pixels (alpha 1 to 254) are the count at 1 minus the count at 255.
        // There must be more of them than one image width.
        std::size_t soft = px.count(0, 0, px.width, px.height, 1) - px.count(0, 0, px.width, px.height, 255);
        EXPECT_GT(soft, px.width) << "soft alpha edges";
        // Light grey, so the colour offsets of the play state tint it.
        std::uint32_t c = px.rgb(px.width / 2, px.height * 3 / 4);
        // Shifts 16, 8 and 0 pick the three channel bytes. Each must lie in 150 to 245, neither
        // dark nor pure white.
        for (int s : {16, 8, 0}) {
            int v = (c >> s) & 255;
            EXPECT_GE(v, 150);
            EXPECT_LE(v, 245);
        }
    }
}

TEST(GameImages, StarsAreSparseDotsOnATransparentLayer) {
    Pixels px = pixelsOf("assets/images/stars.png");
    // lit counts the pixels that are not fully clear over the full 1920 × 1080 layer. It must
    // exceed 1000 and stay under 1920 × 1080 / 50 = 41,472.
    std::size_t lit = px.count(0, 0, 1920, 1080, 1);
    EXPECT_GT(lit, 1000u);
    EXPECT_LT(lit, 1920u * 1080u / 50u);
    // Spread over the whole layer, so both copies and their flips look alike.
    for (std::uint32_t qx = 0; qx < 4; ++qx)
        for (std::uint32_t qy = 0; qy < 2; ++qy)
            EXPECT_GT(px.count(qx * 480, qy * 540, 480, 540, 1), lit / 20);
}

}  // namespace
