/*
 * Tests OrbSpriteUtil::drawRect on sprites inside the graphics fixture and reads pixels back with
 * getPixel32, with alpha in the top byte. It covers the default fill, an outline with no fill
 * whose line style record gets its unset fields filled in, and a half-transparent fill.
 */
#include "orb/util/OrbSpriteUtil.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "orb/OrbSprite.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/Screenshot.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbSprite;
using orb::util::OrbLineStyle;
using orb::util::OrbSpriteUtil;

namespace {

class SpriteUtil : public GraphicsFixture {
protected:
    // A 10 x 10 sprite of its own, filled opaque black.
    static std::shared_ptr<OrbSprite> black() {
        auto s = OrbSprite::make();
        s->makeGraphic(10, 10, static_cast<int>(0xFF000000u), true);
        // Cleared here so that the later dirty check shows drawRect set it.
        s->dirty = false;
        return s;
    }
};

TEST_F(SpriteUtil, DefaultFillIsOpaqueWhiteInsideTheRectangleOnly) {
    auto s = black();
    // drawRect returns the sprite. The rectangle at x 2, y 3, width 4, height 5 covers columns 2
    // to 5 and rows 3 to 7, so (5, 7) is the last pixel inside, and (6, 3) and (2, 8) are the
    // first outside.
    EXPECT_EQ(OrbSpriteUtil::drawRect(s, 2, 3, 4, 5), s);
    auto p = s->get_pixels();
    EXPECT_EQ(p->getPixel32(2, 3), 0xFFFFFFFFu);
    EXPECT_EQ(p->getPixel32(5, 7), 0xFFFFFFFFu);
    EXPECT_EQ(p->getPixel32(1, 3), 0xFF000000u);
    EXPECT_EQ(p->getPixel32(6, 3), 0xFF000000u);
    EXPECT_EQ(p->getPixel32(2, 8), 0xFF000000u);
    EXPECT_TRUE(s->dirty);
}

TEST_F(SpriteUtil, OutlineWithoutFillAndTheRecordFilledIn) {
    auto s = OrbSprite::make();
    s->makeGraphic(10, 10, 0, true);
    OrbLineStyle line;
    line.color = 0xFF0000FFu;
    // A fill colour of 0 draws no fill. drawRect writes default thickness, hinting, miter limit
    // and scale mode into the record it is given.
    OrbSpriteUtil::drawRect(s, 2, 2, 6, 6, 0, &line);
    EXPECT_EQ(line.thickness, 1.0);
    EXPECT_EQ(line.pixelHinting, false);
    EXPECT_EQ(line.miterLimit, 3.0);
    EXPECT_FALSE(line.scaleMode);
    auto p = s->get_pixels();
    saveShot(*p, "sprite-util-outline");
    // No fill inside; blue on the outline.
    EXPECT_EQ(p->getPixel32(5, 5) >> 24, 0u);
    EXPECT_GT(p->getPixel32(2, 5) >> 24, 0u);
    EXPECT_EQ(p->getPixel32(2, 5) & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(SpriteUtil, HalfTransparentFill) {
    auto s = OrbSprite::make();
    s->makeGraphic(4, 4, 0, true);
    OrbSpriteUtil::drawRect(s, 0, 0, 4, 4, 0x80FF0000u);
    const std::uint32_t px = s->get_pixels()->getPixel32(1, 1);
    EXPECT_EQ(px >> 24, 0x80u);
    // Alpha 0x80 is kept exactly, red may differ from 255 by 2 for rounding, and green and blue
    // must stay zero.
    EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 255, 2);
    EXPECT_EQ(px & 0xFFFFu, 0u);
}

}  // namespace
