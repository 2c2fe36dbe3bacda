/*
 * Checks that a new tile block stands still, is immovable, has a transparent graphic of its own at
 * its size, and that destroying it also destroys any tile sprite attached to it.
 */
#include "orb/tile/OrbTileblock.h"

#include <gtest/gtest.h>

#include "stagekit/display/BitmapData.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbSprite;
using orb::tile::OrbTileblock;

namespace {

class Tileblock : public GraphicsFixture {};

TEST_F(Tileblock, NewBlockIsAStillTransparentSolidOfItsSize) {
    auto b = OrbTileblock::make(10, 20, 64, 32);
    EXPECT_DOUBLE_EQ(b->x, 10);
    EXPECT_DOUBLE_EQ(b->y, 20);
    EXPECT_DOUBLE_EQ(b->width, 64);
    EXPECT_DOUBLE_EQ(b->height, 32);
    EXPECT_FALSE(b->active);
    EXPECT_TRUE(b->immovable);
    EXPECT_FALSE(b->moves);
    auto p = b->get_pixels();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->get_width(), 64);
    EXPECT_EQ(p->getPixel32(0, 0), 0u);
    EXPECT_EQ(p->getPixel32(63, 31), 0u);
    // Unique: another block of that size has a graphic of its own.
    EXPECT_NE(OrbTileblock::make(0, 0, 64, 32)->graphic, b->graphic);
    EXPECT_FALSE(b->tileSprite);
}

TEST_F(Tileblock, DestroyTakesItsTileSpriteAlong) {
    auto b = OrbTileblock::make(0, 0, 8, 8);
    // Destroying a block that has no tile sprite still works.
    b->destroy();  // without a tile sprite
    EXPECT_FALSE(b->exists);
    auto c = OrbTileblock::make(0, 0, 8, 8);
    auto s = OrbSprite::make();
    c->tileSprite = s;
    c->destroy();
    EXPECT_FALSE(c->tileSprite);
    EXPECT_FALSE(s->exists);
}

}  // namespace
