// Pixel-perfect hit tests on small sprites, and the scratch bitmap pool.
#include "orb/util/OrbCollision.h"

#include <gtest/gtest.h>

#include <memory>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/util/OrbBitmapDataPool.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbCamera;
using orb::OrbSprite;
using orb::util::OrbBitmapDataPool;
using orb::util::OrbCollision;
using stagekit::display::BitmapData;

namespace {

// Each test gets a 200 × 200 camera at the origin and an empty pool. The pool is static and
// outlives a test, so it is drained on both sides; maxLength is put back to 8 because the pool
// tests lower it.
class Collision : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        camera = OrbCamera::make(0, 0, 200, 200);
        drainPool();
    }
    void TearDown() override {
        drainPool();
        OrbBitmapDataPool::maxLength = 8;
        camera->destroy();
        GraphicsFixture::TearDown();
    }
    // Repeats get until the length reaches zero, first with the third argument true and then
    // false; each get that finds a fitting bitmap takes it out of the pool.
    static void drainPool() {
        while (OrbBitmapDataPool::length > 0) OrbBitmapDataPool::get(1, 1, true);
        while (OrbBitmapDataPool::length > 0) OrbBitmapDataPool::get(1, 1, false);
    }
    // A sprite at (x, y) showing a w x h bitmap of one colour.
    std::shared_ptr<OrbSprite> sprite(double x, double y, int w, int h, std::uint32_t color) {
        auto s = OrbSprite::make(x, y);
        s->loadGraphic(bitmap(w, h, color), false, 0, 0, true);
        return s;
    }
    std::shared_ptr<OrbCamera> camera;
};

// a and b overlap in the 5 × 5 square from 15 to 20. A hit needs an alpha of at least the
// tolerance on both sides: 0x80 = 128 passes 128 and fails 129, opaque fails 256, and 0 accepts
// even fully transparent pixels.
TEST_F(Collision, OpaqueOverlapsHitAndTransparentOnesDoNot) {
    auto a = sprite(10, 10, 10, 10, 0xFFFF0000u);
    auto b = sprite(15, 15, 10, 10, 0xFF00FF00u);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, b, 1, camera));
    auto clear = sprite(15, 15, 10, 10, 0x00000000u);
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, clear, 1, camera));
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, clear, 0, camera)) << "tolerance 0 takes any overlap";
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, b, 256, camera));
    auto half = sprite(15, 15, 10, 10, 0x80FFFFFFu);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, half, 128, camera));
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, half, 129, camera));
}

// a covers x 10–20. A sprite at 20 shares only the edge, and one at 19.5 overlaps half a pixel;
// both are rejected. One at (19, 19) overlaps exactly the pixel square 19–20.
TEST_F(Collision, BoundsThatOnlyTouchAreRejectedFirst) {
    auto a = sprite(10, 10, 10, 10, 0xFFFF0000u);
    auto touching = sprite(20, 10, 10, 10, 0xFFFF0000u);
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, touching, 1, camera));
    auto sliver = sprite(19.5, 10, 10, 10, 0xFFFF0000u);
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, sliver, 1, camera)) << "less than a pixel wide";
    auto onePixel = sprite(19, 19, 10, 10, 0xFFFF0000u);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, onePixel, 1, camera));
}

// The frame's opaque columns 5–9 lie at world x 15–19. leftHalf covers 6–14, only the transparent
// half, while rightHalf starts at 16.
TEST_F(Collision, OnlyTheOpaqueRegionsOfAFrameCount) {
    // A 10 x 10 frame opaque only in its right half.
    auto bmd = std::make_shared<BitmapData>(10, 10, true, 0);
    bmd->fillRect(stagekit::geom::Rectangle(5, 0, 5, 10), 0xFF0000FFu);
    auto a = OrbSprite::make(10, 10);
    a->loadGraphic(bmd, false, 0, 0, true);
    auto leftHalf = sprite(6, 10, 8, 10, 0xFFFFFFFFu);  // reaches x 14: over a's transparent half only
    auto rightHalf = sprite(16, 10, 8, 10, 0xFFFFFFFFu);
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, leftHalf, 1, camera));
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, rightHalf, 1, camera));
}

// Plain pairs are compared without pooled bitmaps. Rotated ones draw into two scratch bitmaps that
// go back to the pool, and a second call must reuse the same two.
TEST_F(Collision, TransformedSpritesUseScratchBitmapsFromThePool) {
    auto a = sprite(10, 10, 10, 10, 0xFFFF0000u);
    auto b = sprite(16, 16, 10, 10, 0xFF00FF00u);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, b, 1, camera));
    EXPECT_EQ(OrbBitmapDataPool::length, 0) << "untransformed pairs leave the pool alone";
    a->set_angle(45);
    b->set_angle(45);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, b, 1, camera));
    EXPECT_EQ(OrbBitmapDataPool::length, 2);
    // The two pooled bitmaps are kept to compare identity after the next call; they may come back
    // in either order because the pool hands out the newest first.
    auto first = OrbBitmapDataPool::_head->bmd, second = OrbBitmapDataPool::_head->next->bmd;
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, b, 1, camera));
    EXPECT_EQ(OrbBitmapDataPool::length, 2) << "repeating the call makes no new bitmap";
    const bool same =
        (OrbBitmapDataPool::_head->bmd == first && OrbBitmapDataPool::_head->next->bmd == second) ||
        (OrbBitmapDataPool::_head->bmd == second && OrbBitmapDataPool::_head->next->bmd == first);
    EXPECT_TRUE(same);
    // A sprite beside a, doubled in size about its centre, reaches back over it.
    a->set_angle(0);
    // beside covers 22–32 with its centre at 27. Doubled about that centre it covers 17–37,
    // overlapping a in 17–20.
    auto beside = sprite(22, 10, 10, 10, 0xFF00FF00u);
    EXPECT_FALSE(OrbCollision::pixelPerfectCheck(a, beside, 1, camera));
    beside->scale->set(2, 2);
    EXPECT_TRUE(OrbCollision::pixelPerfectCheck(a, beside, 1, camera));
}

// The sprite's pixels cover x 10–13 and y 20–23. The point x 14 is on the included right edge of
// the hitbox but past the last pixel column, so it misses.
TEST_F(Collision, PointChecksUseTheHitboxEdgesIncluded) {
    auto s = sprite(10, 20, 4, 4, 0xFFFFFFFFu);
    EXPECT_TRUE(OrbCollision::pixelPerfectPointCheck(10, 20, s));
    EXPECT_FALSE(OrbCollision::pixelPerfectPointCheck(9, 20, s));
    EXPECT_FALSE(OrbCollision::pixelPerfectPointCheck(10, 19, s));
    EXPECT_TRUE(OrbCollision::pixelPerfectPointCheck(13, 23, s));
    EXPECT_FALSE(OrbCollision::pixelPerfectPointCheck(14, 23, s)) << "the right edge passes but has no pixel";
}

TEST_F(Collision, AHalfTransparentSpriteCountsItsAlphaUnderTheTileMethod) {
    useTile(true);
    auto s = sprite(0, 0, 4, 4, 0xFFFFFFFFu);
    s->set_alpha(0.5);
    // The alpha is applied once, through the painted frame: 255 x 0.5 rounds
    // to 128 there (applying it a second time would give 64).
    EXPECT_TRUE(OrbCollision::pixelPerfectPointCheck(1, 1, s, 128));
    EXPECT_FALSE(OrbCollision::pixelPerfectPointCheck(1, 1, s, 129));
    s->set_alpha(1);
    EXPECT_TRUE(OrbCollision::pixelPerfectPointCheck(1, 1, s, 255));
}

// put refuses a duplicate or a null, so the length stays 1. With exact size on, the 8 × 8 bitmap
// is not handed out for a 4 × 4 request. Without it, the 8 × 8 bitmap is handed out and only its
// top-left 4 × 4 area is filled with the given colour.
TEST_F(Collision, PoolGivesBackTheNewestFittingBitmap) {
    auto fresh = OrbBitmapDataPool::get(4, 4);
    EXPECT_EQ(fresh->getPixel32(0, 0), 0xFFFFFFFFu) << "a new bitmap without a fill is opaque white";
    auto big = std::make_shared<BitmapData>(8, 8, true, 0xFF112233u);
    OrbBitmapDataPool::put(big);
    OrbBitmapDataPool::put(big);  // already pooled: refused
    OrbBitmapDataPool::put(nullptr);
    EXPECT_EQ(OrbBitmapDataPool::length, 1);
    EXPECT_NE(OrbBitmapDataPool::get(4, 4, true, std::nullopt, true), big)
        << "exact size refuses a larger one";
    auto got = OrbBitmapDataPool::get(4, 4, true, 0x00000000u);
    EXPECT_EQ(got, big);
    EXPECT_EQ(got->getPixel32(0, 0), 0u) << "the asked area is filled";
    EXPECT_EQ(got->getPixel32(5, 5), 0xFF112233u) << "the rest keeps its pixels";
    EXPECT_EQ(OrbBitmapDataPool::length, 0);
    EXPECT_NE(OrbBitmapDataPool::get(2, 2, false), big);
}

// With maxLength 2, putting a, b and c disposes a, the oldest, so its width becomes 0. Gets then
// return c before b. With maxLength 1, putting c disposes b.
TEST_F(Collision, AFullPoolDisposesItsOldestBitmap) {
    OrbBitmapDataPool::maxLength = 2;
    auto a = std::make_shared<BitmapData>(2, 2), b = std::make_shared<BitmapData>(2, 2),
         c = std::make_shared<BitmapData>(2, 2);
    OrbBitmapDataPool::put(a);
    OrbBitmapDataPool::put(b);
    OrbBitmapDataPool::put(c);
    EXPECT_EQ(OrbBitmapDataPool::length, 2);
    EXPECT_EQ(a->get_width(), 0) << "the oldest was disposed";
    EXPECT_EQ(OrbBitmapDataPool::get(2, 2), c);
    EXPECT_EQ(OrbBitmapDataPool::get(2, 2), b);
    OrbBitmapDataPool::maxLength = 1;
    OrbBitmapDataPool::put(b);
    OrbBitmapDataPool::put(c);
    EXPECT_EQ(b->get_width(), 0);
    EXPECT_EQ(OrbBitmapDataPool::length, 1);
}

}  // namespace
