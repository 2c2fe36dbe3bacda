// A sprite's frame state after a walk of frame changes, under both render
// methods: after each change, by its animation or by set_frame, the sprite
// and its private frame hold what a new sprite given that frame holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbSprite;
using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbFrame;
using orb::math::OrbPoint;
using orb::math::OrbRect;

namespace {

// The fixture is run once per render method: true is the tile method, false is blit. Each test
// gets a sprite cut from a 40 × 10 strip into four 10 × 10 frames, with a walk animation over all
// four.
class SpriteFrameChange : public GraphicsFixture, public testing::WithParamInterface<bool> {
public:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // Chooses the render method before any graphic is made, so everything below is built for
        // that method.
        useTile(GetParam());
        // A strip of four 10 × 10 frames, and a second graphic of 30 × 20.
        strip = cache().add(bitmap(40, 10), false, std::string("strip"));
        other = cache().add(bitmap(30, 20), false, std::string("other"));
        sprite = OrbSprite::make();
        // Cutting 10 × 10 frames from the 40-wide strip gives sheet frames 0 to 3, which the
        // animation steps through.
        sprite->loadGraphic(strip, true, 10, 10);
        sprite->animation->add("walk", std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3}), 10);
    }

    // A frame of the strip cut by hand: turned, mirrored, trimmed and named.
    std::shared_ptr<OrbFrame> handFrame(int angle, bool flipX, double x, double w, double h, double sourceW,
                                        double sourceH, double offsetX, double offsetY,
                                        const char* name = nullptr) {
        // The frame belongs to the strip, with a chosen angle and x mirroring and no y mirroring.
        auto f = OrbFrame::make(strip, angle, flipX, false);
        f->set_frame(OrbRect::get(x, 0, w, h));
        f->sourceSize->set(sourceW, sourceH);
        f->offset->set(offsetX, offsetY);
        if (name) f->name = name;
        // Run after the rectangle, size and offset are set, so the cached matrices reflect them.
        f->cacheFrameMatrix();
        return f;
    }

    // The two rectangles must both be null or both present with equal fields. The ASSERT ends only
    // this helper, not the test.
    static void expectRect(const std::shared_ptr<OrbRect>& got, const std::shared_ptr<OrbRect>& want,
                           const std::string& what) {
        ASSERT_EQ(got == nullptr, want == nullptr) << what;
        if (!got) return;
        EXPECT_EQ(got->x, want->x) << what;
        EXPECT_EQ(got->y, want->y) << what;
        EXPECT_EQ(got->width, want->width) << what;
        EXPECT_EQ(got->height, want->height) << what;
    }
    static void expectPoint(const std::shared_ptr<OrbPoint>& got, const std::shared_ptr<OrbPoint>& want,
                            const std::string& what) {
        ASSERT_EQ(got == nullptr, want == nullptr) << what;
        if (!got) return;
        EXPECT_EQ(got->x, want->x) << what;
        EXPECT_EQ(got->y, want->y) << what;
    }

    // The walked sprite against a new sprite given the same frame.
    void expectLikeAFreshSprite(const std::string& step) {
        const auto shown = sprite->frame;
        ASSERT_NE(shown, nullptr) << step;
        // The reference state: a new sprite given the same frame. Every field the walked sprite
        // holds is compared with it.
        auto fresh = OrbSprite::make();
        fresh->set_frame(shown);
        EXPECT_EQ(sprite->frameWidth, fresh->frameWidth) << step;
        EXPECT_EQ(sprite->frameHeight, fresh->frameHeight) << step;
        expectPoint(sprite->_halfSize, fresh->_halfSize, step + ": half size");
        EXPECT_EQ(sprite->_flashRect.width, fresh->_flashRect.width) << step;
        EXPECT_EQ(sprite->_flashRect.height, fresh->_flashRect.height) << step;
        // The loop clears dirty before each change, so this checks that the change itself set it.
        EXPECT_TRUE(sprite->dirty) << step;

        const auto& got = sprite->_frame;
        const auto& want = fresh->_frame;
        ASSERT_NE(got, nullptr) << step;
        ASSERT_NE(want, nullptr) << step;
        // The sprite keeps a copy of the frame it shows, and it must come from the same parent
        // graphic.
        EXPECT_NE(got, shown) << step << ": the private frame is a copy";
        EXPECT_EQ(got->get_parent(), shown->get_parent()) << step;
        EXPECT_EQ(got->angle, want->angle) << step;
        EXPECT_EQ(got->flipX, want->flipX) << step;
        EXPECT_EQ(got->flipY, want->flipY) << step;
        EXPECT_EQ(got->type, want->type) << step;
        EXPECT_EQ(got->name, want->name) << step;
        expectRect(got->frame, want->frame, step + ": rectangle");
        expectRect(got->uv, want->uv, step + ": texture rectangle");
        expectPoint(got->sourceSize, want->sourceSize, step + ": source size");
        expectPoint(got->offset, want->offset, step + ": offset");
        EXPECT_EQ(got->blitMatrix, want->blitMatrix) << step;
        // The tile matrix is compared only under the tile method.
        if (GetParam()) {
            EXPECT_EQ(got->tileMatrix, want->tileMatrix) << step;
        }
    }

    std::shared_ptr<OrbGraphic> strip;
    std::shared_ptr<OrbGraphic> other;
    std::shared_ptr<OrbSprite> sprite;
};

struct Change {
    std::string what;
    std::function<void(SpriteFrameChange&)> apply;
};

// Walks one sprite through thirteen changes, made by the animation or by set_frame. Steps vary
// size, offset, angle, mirroring, name, parent graphic and kind.
TEST_P(SpriteFrameChange, EachChangeLeavesTheStateANewSpriteGetsFromThatFrame) {
    const std::vector<Change> walk = {
        {"animation starts",
         [](SpriteFrameChange& t) { t.sprite->animation->play("walk", false, false, 1); }},
        {"animation step, same size", [](SpriteFrameChange& t) { t.sprite->update(0.11); }},
        {"two animation steps", [](SpriteFrameChange& t) { t.sprite->update(0.2); }},
        {"user set_frame of the sheet",
         [](SpriteFrameChange& t) { t.sprite->set_frame(t.sprite->frames->frames[1]); }},
        {"same size, trimmed with an offset",
         [](SpriteFrameChange& t) { t.sprite->set_frame(t.handFrame(0, false, 12, 6, 8, 10, 10, 3, 1)); }},
        {"back to the sheet", [](SpriteFrameChange& t) { t.sprite->animation->set_frameIndex(2); }},
        {"same width, other height",
         [](SpriteFrameChange& t) { t.sprite->set_frame(t.handFrame(0, false, 0, 10, 7, 10, 7, 0, 0)); }},
        {"turned, mirrored, named, other size",
         [](SpriteFrameChange& t) { t.sprite->set_frame(t.handFrame(90, true, 20, 8, 6, 6, 9, 0, 1, "t")); }},
        {"turned the other way, same size",
         [](SpriteFrameChange& t) { t.sprite->set_frame(t.handFrame(-90, false, 30, 8, 6, 6, 9, 0, 1)); }},
        {"a frame of another graphic",
         [](SpriteFrameChange& t) { t.sprite->set_frame(t.other->get_imageFrame()->frames.front()); }},
        {"the sheet again by the animation", [](SpriteFrameChange& t) { t.sprite->update(0.1); }},
        {"an empty frame of the sheet",
         [](SpriteFrameChange& t) {
             // Same geometry as a sheet frame. Only the kind is changed to empty.
             auto f = t.handFrame(0, false, 0, 10, 10, 10, 10, 0, 0);
             f->type = orb::graphics::frames::OrbFrameKind::EMPTY;
             t.sprite->set_frame(f);
         }},
        {"last animation step", [](SpriteFrameChange& t) { t.sprite->update(0.1); }},
    };
    // The origin is taken once, as loadGraphic left it, and every later step is checked against
    // it.
    const double originX = sprite->origin->x;
    const double originY = sprite->origin->y;
    std::shared_ptr<OrbFrame> before;
    for (const auto& change : walk) {
        // Cleared so the dirty check after the change means something.
        sprite->dirty = false;
        before = sprite->frame;
        change.apply(*this);
        // Each step must show a different frame, or the comparison after it would test nothing
        // new.
        ASSERT_NE(sprite->frame, before) << change.what << ": the frame changed";
        expectLikeAFreshSprite(change.what);
        // A change of frame leaves the origin where the loader put it.
        EXPECT_EQ(sprite->origin->x, originX) << change.what;
        EXPECT_EQ(sprite->origin->y, originY) << change.what;
    }
}

// Runs every test under both methods, named Tile and Blit after the parameter.
INSTANTIATE_TEST_SUITE_P(RenderMethods, SpriteFrameChange, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tile" : "Blit";
                         });

}  // namespace
