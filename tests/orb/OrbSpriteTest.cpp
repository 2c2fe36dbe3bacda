// The sprite's data: loaders, frame and graphic setters, hitbox helpers and
// colour state, under both render methods.
#include "orb/OrbSprite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/input/mouse/OrbMouseEvent.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbSprite;
using orb::graphics::OrbGraphic;
using orb::math::OrbRect;

namespace {

// Fixture for the sprite's data tests; it inherits the graphics setup and its cache, and tests
// that need the blit render method switch to it themselves with useTile(false).
class Sprite : public GraphicsFixture {
protected:
    // A cached graphic of w × h under the key.
    std::shared_ptr<OrbGraphic> cached(int w, int h, const std::string& key,
                                       std::uint32_t fill = 0xFF336699u) {
        // Builds a filled bitmap and registers it in the fixture's cache under the key, so tests
        // can later look the key up to see whether the graphic is still cached.
        return cache().add(bitmap(w, h, fill), false, key);
    }
};

// A subclass whose frame setter counts its calls: the constructor's loader
// reaches it.
class CountingSprite : public OrbSprite {
    ORB_CLASS(CountingSprite, OrbSprite)
    FrameRef set_frame(FrameRef value) override {
        ++frameSets;
        // Forwards to the base setter so the frame is still applied and the sprite's size and
        // hitbox come out as for a plain sprite.
        return OrbSprite::set_frame(std::move(value));
    }
    int frameSets = 0;
};

// Constructing with a graphic loads it at once: the count shows the subclass setter ran, the size
// comes from the 20 × 10 graphic, and the animation controller points back at this very sprite.
TEST_F(Sprite, ConstructorLoadsThroughTheMostDerivedSetters) {
    auto g = cached(20, 10, "box");
    auto s = CountingSprite::make(3.0, 4.0, g);
    EXPECT_GE(s->frameSets, 1);
    EXPECT_EQ(s->graphic, g);
    EXPECT_DOUBLE_EQ(s->x, 3);
    EXPECT_DOUBLE_EQ(s->y, 4);
    EXPECT_DOUBLE_EQ(s->width, 20);
    EXPECT_DOUBLE_EQ(s->height, 10);
    ASSERT_TRUE(s->animation);
    EXPECT_EQ(s->animation->_sprite, s.get());
}

TEST_F(Sprite, UseFramePixelsFollowsTheRenderMethod) {
    // Under the fixture's default tile method, frame pixels start off.
    EXPECT_FALSE(OrbSprite::make()->useFramePixels);  // tile
    useTile(false);
    auto s = OrbSprite::make();
    EXPECT_TRUE(s->useFramePixels);
    // Under blit the setter refuses to turn frame pixels off and returns the value actually kept.
    EXPECT_TRUE(s->set_useFramePixels(false));  // blit keeps it on
    EXPECT_TRUE(s->useFramePixels);
}

TEST_F(Sprite, LoadersCutFramesAndResetTheHitbox) {
    auto g = cached(64, 16, "strip");
    struct Case {
        bool animated;
        int fw, fh;
        int frames, frameW, frameH;
    };
    // With no size given an animated load cuts square frames as tall as the image, so 64 × 16
    // gives four 16 × 16 frames; a static load keeps one 64 × 16 frame; 32 × 8 cuts two columns by
    // two rows, again four.
    for (const Case& c :
         {Case{true, 0, 0, 4, 16, 16}, Case{false, 0, 0, 1, 64, 16}, Case{true, 32, 8, 4, 32, 8}}) {
        SCOPED_TRACE(testing::Message() << c.animated << " " << c.fw << "x" << c.fh);
        auto s = OrbSprite::make();
        // A preset offset checks that loading resets size and origin but leaves the offset as the
        // caller set it.
        s->offset->set(2, 3);
        s->loadGraphic(g, c.animated, c.fw, c.fh);
        EXPECT_EQ(s->numFrames, c.frames);
        EXPECT_EQ(s->frameWidth, c.frameW);
        EXPECT_EQ(s->frameHeight, c.frameH);
        EXPECT_DOUBLE_EQ(s->width, c.frameW);
        EXPECT_DOUBLE_EQ(s->height, c.frameH);
        // The origin is reset to the frame's centre, e.g. (8, 8) for a 16 × 16 frame.
        EXPECT_DOUBLE_EQ(s->origin->x, c.frameW / 2.0);
        EXPECT_DOUBLE_EQ(s->origin->y, c.frameH / 2.0);
        EXPECT_DOUBLE_EQ(s->offset->x, 2);  // untouched
        EXPECT_DOUBLE_EQ(s->offset->y, 3);
        EXPECT_EQ(s->animation->frameIndex, 0);
        EXPECT_TRUE(s->animation->_animations->empty());
        EXPECT_EQ(s->bakedRotationAngle, 0);
    }
    // A size from the caller is taken as it is, even beyond the image: the
    // cut asks for tiles 100 wide (and gets none from a 64 × 16 image).
    auto s = OrbSprite::make();
    // Only a width is given: the tile height becomes that width capped at the image's height,
    // min(100, 16) = 16.
    s->loadGraphic(g, true, 100);
    auto tiles = std::dynamic_pointer_cast<orb::graphics::frames::OrbTileFrames>(s->frames);
    ASSERT_TRUE(tiles);
    EXPECT_DOUBLE_EQ(tiles->tileSize->x, 100);
    EXPECT_DOUBLE_EQ(tiles->tileSize->y, 16);  // no height given: the width, at most the image height
}

TEST_F(Sprite, MissingAssetLeavesTheSpriteAlone) {
    auto s = OrbSprite::make();
    s->makeGraphic(5, 6, 0xFFFF0000);
    auto before = s->graphic;
    // Both loaders are given a path with no asset; the earlier 5 × 6 graphic and its frame width
    // must survive untouched.
    s->loadGraphic("no/such/image.png");
    s->loadRotatedGraphic("no/such/image.png");
    EXPECT_EQ(s->graphic, before);
    EXPECT_EQ(s->frameWidth, 5);
}

TEST_F(Sprite, MakeGraphicSharesTheRectangleThroughTheCache) {
    auto a = OrbSprite::make();
    auto b = OrbSprite::make();
    // Two rectangles of the same size and default colour resolve to one cached graphic, keyed by
    // size and colour, that counts both sprites as users.
    a->makeGraphic(16, 16);
    b->makeGraphic(16, 16);
    EXPECT_EQ(a->graphic, b->graphic);
    EXPECT_EQ(a->graphic->key, "16x16:-1");
    EXPECT_EQ(a->graphic->get_useCount(), 2);
}

TEST_F(Sprite, ColourStateFollowsAlphaAndColour) {
    struct Case {
        int color;
        double alpha;
        bool use;
        double r, g, b, a;
    };
    // Only plain white at full alpha turns the colour transform off; white with an alpha byte or
    // half alpha still uses it. Channels map to byte/255, so 0x336699 gives 0.2, 0.4, 0.6.
    for (const Case& c :
         {Case{0xFFFFFF, 1, false, 1, 1, 1, 1}, Case{int(0xFFFF0000u), 1, true, 1, 0, 0, 1},
          Case{int(0xFFFF0000u), 0.25, true, 1, 0, 0, 0.25}, Case{int(0xFFFFFFFFu), 1, true, 1, 1, 1, 1},
          Case{0x336699, 1, true, 0.2, 0.4, 0.6, 1}, Case{0xFFFFFF, 0.5, true, 1, 1, 1, 0.5}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color << " " << c.alpha);
        auto s = OrbSprite::make();
        // Starting from a different colour and alpha makes every case go through a real change
        // rather than a no-op setter.
        s->set_color(0x123456);  // away from the start so every case changes something
        s->set_alpha(0.75);
        s->set_color(c.color);
        s->set_alpha(c.alpha);
        EXPECT_EQ(s->color, c.color);
        EXPECT_EQ(s->useColorTransform, c.use);
        EXPECT_DOUBLE_EQ(s->colorTransform->redMultiplier, c.r);
        EXPECT_DOUBLE_EQ(s->colorTransform->greenMultiplier, c.g);
        EXPECT_DOUBLE_EQ(s->colorTransform->blueMultiplier, c.b);
        EXPECT_DOUBLE_EQ(s->colorTransform->alphaMultiplier, c.a);
        EXPECT_EQ(s->colorTransform->redOffset, 0);
    }
}

TEST_F(Sprite, AlphaIsClampedAndAnUnchangedAlphaIsNotADirtyingChange) {
    auto s = OrbSprite::make();
    for (auto [in, out] :
         std::vector<std::pair<double, double>>{{1.5, 1}, {-1, 0}, {0.3, 0.3}, {2, 1}, {std::nan(""), 0}}) {
        // Resetting to 0.5 before each input makes every case a change; out-of-range values clamp,
        // 1.5 to 1 and -1 to 0, and NaN becomes 0.
        s->set_alpha(0.5);
        EXPECT_DOUBLE_EQ(s->set_alpha(in), out);
        EXPECT_DOUBLE_EQ(s->alpha, out);
    }
    s->set_alpha(0.4);
    s->dirty = false;
    // Setting the same alpha again must not mark the frame for repainting.
    s->set_alpha(0.4);
    EXPECT_FALSE(s->dirty);
    s->set_alpha(0.6);
    EXPECT_TRUE(s->dirty);
}

TEST_F(Sprite, ClipRectIsRoundedInTheCallersObjectAndClipsThePrivateFrame) {
    auto s = OrbSprite::make();
    s->loadGraphic(cached(64, 16, "strip"), true);
    s->animation->set_frameIndex(2);
    // The rectangle is rounded in place: 0.4 to 0, 0.6 to 1, 10.5 to 11 and 3.49 to 3.
    auto clip = OrbRect::get(0.4, 0.6, 10.5, 3.49);
    s->set_clipRect(clip);
    EXPECT_EQ(s->clipRect, clip);
    EXPECT_DOUBLE_EQ(clip->x, 0);
    EXPECT_DOUBLE_EQ(clip->y, 1);
    EXPECT_DOUBLE_EQ(clip->width, 11);
    EXPECT_DOUBLE_EQ(clip->height, 3);
    // The drawn frame is the clipped part of frame 2 (pixels 32..47).
    EXPECT_EQ(s->frame, s->frames->frames[2]);
    EXPECT_DOUBLE_EQ(s->_frame->frame->x, 32);
    EXPECT_DOUBLE_EQ(s->_frame->frame->y, 1);
    EXPECT_DOUBLE_EQ(s->_frame->frame->width, 11);
    EXPECT_DOUBLE_EQ(s->_frame->frame->height, 3);
    // The clipped frame is the sprite's own copy, so clipping never alters the shared frame in the
    // collection.
    EXPECT_NE(s->_frame, s->frame);  // a copy, never shared
    s->set_clipRect(nullptr);
    // Clearing the clip restores the full 16-pixel width of frame 2.
    EXPECT_DOUBLE_EQ(s->_frame->frame->width, 16);
}

TEST_F(Sprite, HitboxAndOffsets) {
    auto s = OrbSprite::make();
    s->loadGraphic(cached(40, 20, "hit"));
    // A negative scale still gives a positive hitbox: 40 × 20 times (2, 0.5) is 80 × 10; the
    // offset is minus half the growth, -(80 - 40)/2 = -20 and -(10 - 20)/2 = 5, while the origin
    // stays at the frame's centre.
    s->scale->set(-2, 0.5);
    s->updateHitbox();
    EXPECT_DOUBLE_EQ(s->width, 80);
    EXPECT_DOUBLE_EQ(s->height, 10);
    EXPECT_DOUBLE_EQ(s->offset->x, -20);
    EXPECT_DOUBLE_EQ(s->offset->y, 5);
    EXPECT_DOUBLE_EQ(s->origin->x, 20);
    EXPECT_DOUBLE_EQ(s->origin->y, 10);

    s->setPosition(100, 50);
    s->setSize(30, 14);
    // Offsets centre the 30 × 14 box in the 40 × 20 frame, (40 - 30)/2 = 5 and (20 - 14)/2 = 3,
    // and passing true also moves the position by them, to (105, 53).
    s->centerOffsets(true);
    EXPECT_DOUBLE_EQ(s->offset->x, 5);
    EXPECT_DOUBLE_EQ(s->offset->y, 3);
    EXPECT_DOUBLE_EQ(s->x, 105);
    EXPECT_DOUBLE_EQ(s->y, 53);
}

TEST_F(Sprite, MovingToAnotherGraphicCountsTheNewOneFirst) {
    auto a = cached(4, 4, "a");
    auto b = cached(4, 4, "b");
    // Non-persistent graphics leave the cache as soon as their last user lets go, which the
    // lookups below rely on.
    a->persist = b->persist = false;
    auto s = OrbSprite::make();
    s->loadGraphic(a);
    EXPECT_EQ(a->get_useCount(), 1);
    s->loadGraphic(a);
    EXPECT_EQ(a->get_useCount(), 1);  // the same graphic again changes no count
    // Switching graphics counts b before releasing a, so a's count drops to zero and it is
    // evicted.
    s->loadGraphic(b);
    EXPECT_EQ(b->get_useCount(), 1);
    EXPECT_EQ(cache().get("a"), nullptr);  // a's last user left: it left the cache
    s->destroy();
    EXPECT_EQ(cache().get("b"), nullptr);
}

TEST_F(Sprite, NoFramesLeavesNothingToDrawFromTheReleasedGraphic) {
    auto s = OrbSprite::make();
    s->loadGraphic(cached(8, 8, "gone"));
    ASSERT_TRUE(s->_frame);
    // Clearing the frames releases the graphic and the private frame together, so drawing finds
    // nothing left from the released graphic.
    s->set_frames(nullptr);
    EXPECT_EQ(s->frames, nullptr);
    EXPECT_EQ(s->graphic, nullptr);
    EXPECT_EQ(s->_frame, nullptr);
    EXPECT_EQ(cache().get("gone"), nullptr);
}

TEST_F(Sprite, RotatedLoadCutsOneFrameOfAStripAndSharesTheSheet) {
    auto strip = cached(96, 32, "rot");
    auto s = OrbSprite::make();
    // Eight rotations step by 360/8 = 45 degrees; the baked sheet is cached under a key naming the
    // source, frame and rotation count, so a second sprite reuses it.
    s->loadRotatedGraphic(strip, 8, 5);
    EXPECT_DOUBLE_EQ(s->bakedRotationAngle, 45);
    ASSERT_TRUE(cache().get("rot:2:8:false"));
    EXPECT_EQ(s->graphic, cache().get("rot:2:8:false"));
    EXPECT_EQ(s->numFrames, 8);
    EXPECT_EQ(s->frameWidth, 32);
    ASSERT_TRUE(s->animation->_prerotated);
    auto t = OrbSprite::make();
    t->loadRotatedGraphic(strip, 8, 5);
    EXPECT_EQ(t->graphic, s->graphic);
    // The angle picks the baked frame.
    s->set_angle(100);
    EXPECT_EQ(s->animation->frameIndex, 2);
    EXPECT_EQ(s->frame, s->frames->frames[2]);
}

TEST_F(Sprite, FlipsMarkTheFrameDirtyOnlyWhenTheyChange) {
    auto s = OrbSprite::make();
    s->dirty = false;
    // Setting a flip to its current value leaves the dirty flag alone; a real change sets it and
    // the facing multiplier becomes -1.
    s->set_flipX(false);
    EXPECT_FALSE(s->dirty);
    s->set_flipX(true);
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(s->_facingHorizontalMult, -1);
    s->dirty = false;
    s->set_flipY(true);
    EXPECT_TRUE(s->dirty);
    EXPECT_EQ(s->_facingVerticalMult, -1);
}

TEST_F(Sprite, MouseEventsTellSpritesApart) {
    auto s = OrbSprite::make();
    auto o = orb::OrbObject::make();
    using orb::input::mouse::OrbMouseEvent;
    // Both mouse-event hooks must be set before isSprite is called, and it must tell a sprite from
    // a plain object.
    ASSERT_TRUE(OrbMouseEvent::isSprite);
    ASSERT_TRUE(OrbMouseEvent::spritePixelsOverlapPoint);
    EXPECT_TRUE(OrbMouseEvent::isSprite(*s));
    EXPECT_FALSE(OrbMouseEvent::isSprite(*o));
}

}  // namespace
