// A sprite's own parts (its points, colour transform, animation controller
// and private frame) share one block of memory, and each stays an ordinary
// shared object: kept after its sprite is destroyed or dropped, shared with a
// second sprite, or replaced by the caller's own. This program is built with
// AddressSanitizer: a part read after its block was freed is a use after free,
// and a block that nothing frees is a leak, both reported as failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "stagekit/geom/ColorTransform.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbSprite;
using orb::math::OrbPoint;
using orb::math::OrbPointRef;

namespace {

struct PointPart {
    std::string name;
    std::function<OrbPointRef&(OrbSprite&)> of;
};

const std::vector<PointPart>& pointParts() {
    static const std::vector<PointPart> parts = {
        {"scale", [](OrbSprite& s) -> OrbPointRef& { return s.scale; }},
        {"origin", [](OrbSprite& s) -> OrbPointRef& { return s.origin; }},
        {"offset", [](OrbSprite& s) -> OrbPointRef& { return s.offset; }},
        {"scrollFactor", [](OrbSprite& s) -> OrbPointRef& { return s.scrollFactor; }},
        {"velocity", [](OrbSprite& s) -> OrbPointRef& { return s.velocity; }},
        {"acceleration", [](OrbSprite& s) -> OrbPointRef& { return s.acceleration; }},
        {"drag", [](OrbSprite& s) -> OrbPointRef& { return s.drag; }},
        {"maxVelocity", [](OrbSprite& s) -> OrbPointRef& { return s.maxVelocity; }},
        {"last", [](OrbSprite& s) -> OrbPointRef& { return s.last; }},
    };
    return parts;
}

// Every shared part a sprite makes for itself, as the object it points at.
std::vector<std::pair<std::string, std::shared_ptr<void>>> allParts(OrbSprite& s) {
    std::vector<std::pair<std::string, std::shared_ptr<void>>> parts;
    for (const auto& p : pointParts()) parts.emplace_back(p.name, p.of(s));
    parts.emplace_back("_point", s._point);
    parts.emplace_back("_halfSize", s._halfSize);
    parts.emplace_back("_scaledOrigin", s._scaledOrigin);
    parts.emplace_back("colorTransform", s.colorTransform);
    parts.emplace_back("animation", s.animation);
    parts.emplace_back("_frame", s._frame);
    parts.emplace_back("_frame->frame", s._frame->frame);
    parts.emplace_back("_frame->sourceSize", s._frame->sourceSize);
    parts.emplace_back("_frame->offset", s._frame->offset);
    parts.emplace_back("_frame->uv", s._frame->uv);
    return parts;
}

class SpriteParts : public GraphicsFixture {
protected:
    std::shared_ptr<OrbSprite> sprite() {
        auto s = OrbSprite::make(5.0, 6.0);
        s->makeGraphic(8, 4, static_cast<int>(0xFF336699u));
        return s;
    }
    // What the point pool hands out next, given straight back: a point that
    // is still in use must never be among them.
    static std::vector<OrbPointRef> nextPooled(int n) {
        std::vector<OrbPointRef> taken;
        for (int i = 0; i < n; ++i) taken.push_back(OrbPoint::get(-1, -1));
        for (auto& p : taken) p->put();
        return taken;
    }
    static bool handsOut(const std::vector<OrbPointRef>& pooled, const OrbPointRef& p) {
        for (const auto& q : pooled)
            if (q == p) return true;
        return false;
    }
};

TEST_F(SpriteParts, LieInTheSpritesOneBlockAndReferToThemselves) {
    for (bool tile : {true, false}) {
        useTile(tile);
        auto s = sprite();
        ASSERT_TRUE(s->_parts);
        for (const auto& [name, part] : allParts(*s))
            EXPECT_TRUE(s->_parts.get()->holds(part.get())) << name << (tile ? " (tile)" : " (blit)");
        EXPECT_LE(s->_parts.get()->used(), s->_parts.get()->capacity());
        // A point's own reference is the sprite's: set returns the same object.
        for (const auto& p : pointParts()) EXPECT_EQ(p.of(*s)->set(2, 3), p.of(*s)) << p.name;
    }
}

// The fields a frame reads of each point, x and y, share one cache line.
TEST_F(SpriteParts, APointsCoordinatesShareOneCacheLine) {
    auto s = sprite();
    const auto line = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) / 64; };
    std::vector<std::pair<std::string, OrbPointRef>> points;
    for (const auto& p : pointParts()) points.emplace_back(p.name, p.of(*s));
    points.emplace_back("_point", s->_point);
    points.emplace_back("_halfSize", s->_halfSize);
    points.emplace_back("_frame->sourceSize", s->_frame->sourceSize);
    for (const auto& [name, p] : points)
        EXPECT_EQ(line(&p->x), line(reinterpret_cast<const char*>(&p->y) + sizeof(double) - 1)) << name;
}

// The private frame keeps its rectangle and its texture rectangle in the
// block through frame changes and clipping, each time with the shown frame's
// values; kept after the sprite is gone, neither is handed out by the pool.
TEST_F(SpriteParts, TheFramesRectangleStaysInTheBlockThroughFrameChanges) {
    auto s = OrbSprite::make(0.0, 0.0);
    s->loadGraphic(bitmap(32, 8), true, 8, 8);
    ASSERT_EQ(s->numFrames, 4);
    const auto rect = s->_frame->frame;
    const auto uv = s->_frame->uv;
    ASSERT_TRUE(s->_parts.get()->holds(rect.get()));
    ASSERT_TRUE(s->_parts.get()->holds(uv.get()));
    struct Step {
        int frame;
        bool clip;
        double x, width;
    };
    for (const Step& step :
         {Step{2, false, 16, 8}, Step{3, true, 24, 4}, Step{1, true, 8, 4}, Step{0, false, 0, 8}}) {
        SCOPED_TRACE(step.frame);
        s->set_clipRect(step.clip ? orb::math::OrbRect::make(0, 0, 4, 8) : nullptr);
        s->animation->set_frameIndex(step.frame);
        EXPECT_EQ(s->_frame->frame, rect);
        EXPECT_EQ(s->_frame->uv, uv);
        EXPECT_DOUBLE_EQ(uv->x, step.x / 32);
        EXPECT_DOUBLE_EQ(rect->x, step.x);
        EXPECT_DOUBLE_EQ(rect->width, step.width);
        EXPECT_DOUBLE_EQ(rect->height, 8);
    }
    s->destroy();
    s.reset();
    std::vector<std::shared_ptr<orb::math::OrbRect>> pooled;
    for (int i = 0; i < 64; ++i) pooled.push_back(orb::math::OrbRect::get(-1, -1, -1, -1));
    for (const auto& r : pooled) {
        EXPECT_NE(r, rect);
        EXPECT_NE(r, uv);
    }
    EXPECT_DOUBLE_EQ(rect->x, 0);
    EXPECT_DOUBLE_EQ(rect->width, 8);
}

// A point kept, or shared with a second sprite, stays the holder's after its
// sprite is destroyed or dropped: it keeps its values and the pool never
// hands it to anyone else.
TEST_F(SpriteParts, APointOutlivesItsSpriteAndIsNeverPooledWhileHeld) {
    enum class End { Destroy, Drop, DestroyThenDrop };
    for (End end : {End::Destroy, End::Drop, End::DestroyThenDrop}) {
        for (const auto& part : pointParts()) {
            SCOPED_TRACE(part.name + " end " + std::to_string(static_cast<int>(end)));
            auto s = sprite();
            auto other = sprite();
            OrbPointRef kept = part.of(*s);
            kept->set(11, 12);
            // The second sprite uses the first one's point as its own.
            part.of(*other) = kept;
            if (end != End::Drop) s->destroy();
            if (end != End::Destroy) s.reset();
            EXPECT_FALSE(handsOut(nextPooled(64), kept));
            EXPECT_DOUBLE_EQ(kept->x, 11);
            EXPECT_DOUBLE_EQ(kept->y, 12);
            EXPECT_EQ(part.of(*other), kept);
            EXPECT_EQ(kept->set(13, 14), kept);
            EXPECT_DOUBLE_EQ(part.of(*other)->y, 14);
            // The second sprite still moves and draws with it.
            other->update(1.0 / 60);
            other->draw();
        }
    }
}

TEST_F(SpriteParts, ADestroyedSpriteReturnsEachPointOnce) {
    auto s = sprite();
    auto kept = s->scale;
    s->destroy();
    EXPECT_TRUE(kept->_inPool) << "put marks the point returned";
    kept->put();
    EXPECT_FALSE(handsOut(nextPooled(64), kept));
}

// Every part and the block go with the last holder, whichever that is.
TEST_F(SpriteParts, GoWithTheirLastHolder) {
    struct Case {
        std::string name;
        bool destroyFirst;
        bool keepOnePart;
    };
    for (const Case& c :
         {Case{"dropped", false, false}, Case{"destroyed", true, false},
          Case{"dropped, one part kept", false, true}, Case{"destroyed, one part kept", true, true}}) {
        SCOPED_TRACE(c.name);
        auto s = sprite();
        std::vector<std::pair<std::string, std::weak_ptr<void>>> watched;
        for (const auto& [name, part] : allParts(*s)) watched.emplace_back(name, part);
        std::shared_ptr<stagekit::geom::ColorTransform> kept;
        if (c.keepOnePart) kept = s->colorTransform;
        if (c.destroyFirst) s->destroy();
        s.reset();
        for (const auto& [name, part] : watched)
            EXPECT_EQ(part.expired(), !(c.keepOnePart && name == "colorTransform")) << name;
        if (kept) {
            kept->redMultiplier = 0.5;
            EXPECT_DOUBLE_EQ(kept->redMultiplier, 0.5);
        }
    }
}

// A part the caller replaces with its own object leaves the block alone;
// the caller's object is the sprite's from then on and outlives it.
TEST_F(SpriteParts, ACallersOwnPartReplacesOnlyThatPart) {
    auto s = sprite();
    auto mine = OrbPoint::make(2, 2);
    auto myTransform = std::make_shared<stagekit::geom::ColorTransform>();
    std::weak_ptr<OrbPoint> oldScale = s->scale;
    std::weak_ptr<OrbPoint> origin = s->origin;
    s->scale = mine;
    s->colorTransform = myTransform;
    EXPECT_TRUE(oldScale.expired());
    EXPECT_FALSE(origin.expired());
    EXPECT_FALSE(s->_parts.get()->holds(s->scale.get()));
    s->updateHitbox();
    EXPECT_DOUBLE_EQ(s->width, 16);
    s->set_alpha(0.5);
    EXPECT_DOUBLE_EQ(myTransform->alphaMultiplier, 0.5);
    s->draw();
    s.reset();
    EXPECT_TRUE(origin.expired());
    EXPECT_DOUBLE_EQ(mine->x, 2);
    EXPECT_DOUBLE_EQ(myTransform->alphaMultiplier, 0.5);
}

}  // namespace
