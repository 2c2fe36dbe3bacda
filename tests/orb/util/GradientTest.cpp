/*
 * Tests OrbGradient. createGradientMatrix gives the stop ratios and alphas for a colour list.
 * createGradientBitmapData draws a gradient top to bottom by default, or left to right at angle 0,
 * optionally in bands chunkSize rows tall. overlayGradientOnBitmapData draws one onto an existing
 * bitmap, and createGradientOrbSprite shows a new gradient bitmap at the origin.
 */
#include "orb/util/OrbGradient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "orb/OrbSprite.h"
#include "runtime/Exception.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/Screenshot.h"

using orb::util::OrbGradient;
using stagekit::display::BitmapData;

namespace {

constexpr int RED = static_cast<int>(0xFFFF0000u);
constexpr int BLUE = static_cast<int>(0xFF0000FFu);
constexpr int GREEN = static_cast<int>(0xFF00FF00u);

// Channel readers for getPixel32 values; edge pixels are checked with margins because a gradient's
// first and last rows need not be the pure stop colour.
int red(std::uint32_t p) { return (p >> 16) & 0xFF; }
int blue(std::uint32_t p) { return p & 0xFF; }

// Fewer than two colours still give the two ratios {0, 255}. Otherwise the step is 255 / (n - 1),
// truncated, and the last ratio is pinned to 255: for n = 5 the step is 63.75 → 63, giving 0, 63,
// 126, 189 and then 255. Each alpha is the colour's top byte / 255.
TEST(OrbGradient, RatiosAndAlphas) {
    struct Case {
        std::size_t count;
        std::vector<int> ratio;
    };
    const Case cases[] = {
        {0, {0, 255}},
        {1, {0, 255}},
        {2, {0, 255}},
        {3, {0, 127, 255}},
        {4, {0, 85, 170, 255}},
        {5, {0, 63, 126, 189, 255}},
        {7, {0, 42, 84, 126, 168, 210, 255}},
    };
    for (const auto& c : cases) {
        const std::vector<int> colours(c.count, RED);
        EXPECT_EQ(OrbGradient::createGradientMatrix(10, 10, colours).ratio, c.ratio) << c.count;
    }
    const auto g =
        OrbGradient::createGradientMatrix(10, 10, {RED, 0x000000FF, static_cast<int>(0x80123456u)});
    ASSERT_EQ(g.alpha.size(), 3u);
    EXPECT_DOUBLE_EQ(g.alpha[0], 1.0);
    EXPECT_DOUBLE_EQ(g.alpha[1], 0.0);
    EXPECT_DOUBLE_EQ(g.alpha[2], 128 / 255.0);
}

TEST(OrbGradient, RunsDownAtNinetyDegreesAndAcrossAtZero) {
    auto down = OrbGradient::createGradientBitmapData(4, 32, {RED, BLUE});
    ASSERT_EQ(down->get_width(), 4);
    ASSERT_EQ(down->get_height(), 32);
    saveShot(*down, "gradient-down");
    EXPECT_GT(red(down->getPixel32(1, 0)), 220);
    EXPECT_LT(blue(down->getPixel32(1, 0)), 35);
    EXPECT_GT(blue(down->getPixel32(1, 31)), 220);
    EXPECT_EQ(down->getPixel32(0, 16), down->getPixel32(3, 16));  // rows are even
    EXPECT_EQ(down->getPixel32(0, 0) >> 24, 0xFFu);

    auto across = OrbGradient::createGradientBitmapData(32, 4, {RED, BLUE}, 1, 0);
    saveShot(*across, "gradient-across");
    EXPECT_GT(red(across->getPixel32(0, 2)), 220);
    EXPECT_GT(blue(across->getPixel32(31, 2)), 220);
    EXPECT_EQ(across->getPixel32(16, 0), across->getPixel32(16, 3));

    // A zero size still yields a bitmap at least one pixel wide.
    EXPECT_EQ(OrbGradient::createGradientBitmapData(0, 0, {RED, BLUE})->get_width(), 1);
}

// With 10 rows in bands of 3, rows 0–8 form three bands and the leftover row 9 is solid last
// colour. With 60 rows in bands of 8, seven bands fill rows 0–55 and rows 56–59 are blue.
TEST(OrbGradient, ChunksMakeBandsAndTheRestTakesTheLastColour) {
    auto b = OrbGradient::createGradientBitmapData(3, 10, {RED, GREEN, BLUE}, 3);
    saveShot(*b, "gradient-chunks");
    for (int band = 0; band < 3; ++band) {
        for (int row = 1; row < 3; ++row)
            EXPECT_EQ(b->getPixel32(1, band * 3 + row), b->getPixel32(1, band * 3)) << band << " " << row;
    }
    EXPECT_NE(b->getPixel32(1, 0), b->getPixel32(1, 3));
    EXPECT_NE(b->getPixel32(1, 3), b->getPixel32(1, 6));
    EXPECT_EQ(b->getPixel32(0, 9), 0xFF0000FFu);
    EXPECT_EQ(b->getPixel32(2, 9), 0xFF0000FFu);
    auto big = OrbGradient::createGradientBitmapData(64, 60, {RED, GREEN, BLUE}, 8);
    saveShot(*big, "gradient-bands");
    EXPECT_EQ(big->getPixel32(5, 0), big->getPixel32(60, 7));
    EXPECT_NE(big->getPixel32(5, 7), big->getPixel32(5, 8));
    EXPECT_EQ(big->getPixel32(5, 56), 0xFF0000FFu);  // 60 - 7 × 8 rows left over
    // A chunk taller than the bitmap: the last colour everywhere.
    auto tall = OrbGradient::createGradientBitmapData(2, 4, {RED, GREEN}, 8);
    EXPECT_EQ(tall->getPixel32(1, 0), 0xFF00FF00u);
    auto none = OrbGradient::createGradientBitmapData(2, 4, {}, 3);
    EXPECT_EQ(none->getPixel32(1, 3), 0u);
}

// A chunk size of zero is refused by all three entry points, not only by the matrix.
TEST(OrbGradient, ChunkSizeZeroIsRefused) {
    EXPECT_THROW(OrbGradient::createGradientMatrix(4, 4, {RED}, 0), runtime::Exception);
    EXPECT_THROW(OrbGradient::createGradientBitmapData(4, 4, {RED}, 0), runtime::Exception);
    auto dest = std::make_shared<BitmapData>(4, 4, true, 0);
    EXPECT_THROW(OrbGradient::overlayGradientOnBitmapData(dest, 4, 4, {RED}, 0, 0, 0), runtime::Exception);
}

// The 100 × 20 gradient placed at y 10 covers only rows 10–29 and is cut at the destination's
// right edge x 49. Half-alpha red over opaque green gives about 128 red and 127 green, with alpha
// staying FF.
TEST(OrbGradient, OverlayIsCutToTheDestinationAndMerged) {
    auto dest = std::make_shared<BitmapData>(50, 50, true, 0xFF00FF00u);
    const int halfRed = static_cast<int>(0x80FF0000u);
    EXPECT_EQ(OrbGradient::overlayGradientOnBitmapData(dest, 100, 20, {halfRed, halfRed}, 0, 10), dest);
    saveShot(*dest, "gradient-overlay");
    EXPECT_EQ(dest->getPixel32(25, 9), 0xFF00FF00u);
    EXPECT_EQ(dest->getPixel32(25, 30), 0xFF00FF00u);
    const auto p = dest->getPixel32(49, 20);  // half red over green
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(red(p), 128, 3);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 127, 3);
    EXPECT_EQ(dest->getPixel32(0, 29) >> 24, 0xFFu);
}

}  // namespace

// The sprite's pixels match a bitmap drawn separately with the same arguments, and each call makes
// a new bitmap rather than sharing one.
TEST(OrbGradient, SpriteShowsANewGradientBitmap) {
    const std::vector<int> colors{static_cast<int>(0xFFFF0000u), static_cast<int>(0xFF0000FFu)};
    auto sprite = OrbGradient::createGradientOrbSprite(4, 32, colors);
    ASSERT_TRUE(sprite);
    EXPECT_DOUBLE_EQ(sprite->x, 0);
    EXPECT_DOUBLE_EQ(sprite->y, 0);
    auto pixels = sprite->get_pixels();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->get_width(), 4);
    EXPECT_EQ(pixels->get_height(), 32);
    EXPECT_DOUBLE_EQ(sprite->width, 4);
    EXPECT_DOUBLE_EQ(sprite->height, 32);
    auto bitmap = OrbGradient::createGradientBitmapData(4, 32, colors);
    for (int y : {0, 15, 31}) EXPECT_EQ(pixels->getPixel32(1, y), bitmap->getPixel32(1, y)) << y;
    EXPECT_NE(OrbGradient::createGradientOrbSprite(4, 32, colors)->get_pixels(), pixels);
}
