// Following a target (centring, dead zone, screen by screen, lead, easing)
// and the scroll bounds widened by the zoom.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "orb/OrbCamera.h"
#include "orb/OrbCameraFollowStyle.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/math/OrbRect.h"
#include "runtime/Type.h"

using orb::OrbCamera;
using orb::OrbCameraFollowStyle;
using orb::OrbG;
using orb::OrbObject;

namespace {

// Stands in for the sprite class in the follow code's type test while the
// engine has none registered under the sprite's name.
struct TestSprite : OrbObject {
    ORB_CLASS(TestSprite, OrbObject)
};

// A new object of the class registered as the sprite.
std::shared_ptr<OrbObject> makeSprite() {
    if (!runtime::Type::byName("orb.OrbSprite")) runtime::Type::define<TestSprite>("orb.OrbSprite");
    return std::dynamic_pointer_cast<OrbObject>(runtime::Type::byName("orb.OrbSprite")->createInstance());
}

class Follow : public ::testing::Test {
protected:
    void SetUp() override {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        OrbG::width = 1920;
        OrbG::height = 1080;
        savedRate = OrbG::updateFramerate;
        OrbG::updateFramerate = 60;
        c = OrbCamera::make();
    }
    void TearDown() override {
        c->destroy();
        OrbG::updateFramerate = savedRate;
    }
    void deadzone(double x, double y, double w, double h) {
        c->deadzone = orb::math::OrbRect::get(x, y, w, h);
    }

    std::shared_ptr<OrbCamera> c;
    int savedRate = 60;
};

TEST_F(Follow, CentringLandsOnTheTargetInTheSameStep) {
    auto t = OrbObject::make(100, 100, 20, 20);
    c->target = t;
    c->followLerp = 0.1;  // ignored while centring
    c->update(1.0 / 60);
    EXPECT_EQ(c->scroll->x, -850);
    EXPECT_EQ(c->scroll->y, -430);
    c->targetOffset->set(10, -10);
    c->update(1.0 / 60);
    EXPECT_EQ(c->scroll->x, -840);
    EXPECT_EQ(c->scroll->y, -440);
    EXPECT_EQ(c->_scrollTarget->x, 0);
}

TEST_F(Follow, DeadZoneKeepsTheTargetsBoxInside) {
    struct Case {
        double x, y;
        double scrollX, scrollY;
    } cases[] = {
        {1500, 900, 420, 260},   // right and bottom edges touch the zone's
        {100, 100, -700, -300},  // left and top edges touch the zone's
        {1000, 500, 0, 0},       // inside: no move
    };
    for (const auto& cs : cases) {
        c->_scrollTarget->set(0, 0);
        deadzone(800, 400, 320, 280);
        c->target = OrbObject::make(cs.x, cs.y, 40, 40);
        c->updateFollow();
        EXPECT_EQ(c->_scrollTarget->x, cs.scrollX) << cs.x;
        EXPECT_EQ(c->_scrollTarget->y, cs.scrollY) << cs.y;
        // followLerp 1 at 60 updates per second: the scroll jumps to it.
        EXPECT_EQ(c->scroll->x, cs.scrollX);
        EXPECT_EQ(c->scroll->y, cs.scrollY);
    }
}

TEST_F(Follow, ANarrowDeadZoneLetsTheFarEdgeWin) {
    deadzone(100, 100, 10, 10);
    c->target = OrbObject::make(500, 500, 40, 40);
    c->updateFollow();
    EXPECT_EQ(c->_scrollTarget->x, 500 + 40 - 100 - 10);
    EXPECT_EQ(c->_scrollTarget->y, 500 + 40 - 100 - 10);
}

TEST_F(Follow, ScreenByScreenMovesOneScreenPerAxisAndStep) {
    c->style = OrbCameraFollowStyle::SCREEN_BY_SCREEN;
    deadzone(0, 0, 1, 1);
    struct Case {
        double x, y;
        double dx, dy;
    } cases[] = {
        {1920, 10, 1920, 0},                                 // exactly the right edge counts as beyond
        {-0.5, 10, -1920, 0},                                // left of the view
        {10, 1080, 0, 1080},    {5000, -5000, 1920, -1080},  // far away: still one screen
        {1919.5, 1079.5, 0, 0},
    };
    for (const auto& cs : cases) {
        c->scroll->set(0, 0);
        c->_scrollTarget->set(0, 0);
        c->target = OrbObject::make(cs.x, cs.y, 10, 10);
        c->updateFollow();
        EXPECT_EQ(c->_scrollTarget->x, cs.dx) << cs.x;
        EXPECT_EQ(c->_scrollTarget->y, cs.dy) << cs.y;
    }
}

TEST_F(Follow, EasingTakesAShareOfTheRemainingDistance) {
    deadzone(0, 0, 1920, 1080);
    // Inside the zone placed at _scrollTarget, so the goal stays put.
    c->target = OrbObject::make(500, 500, 10, 10);
    c->_scrollTarget->set(100, 200);
    c->followLerp = 0.5;
    c->updateFollow();
    EXPECT_EQ(c->scroll->x, 50);
    EXPECT_EQ(c->scroll->y, 100);
    c->updateFollow();
    EXPECT_EQ(c->scroll->x, 75);
    EXPECT_EQ(c->scroll->y, 150);
    // At 30 updates per second a step covers lerp × 30 / 60 of the distance
    // (the jump threshold is then 60 / 30 = 2).
    OrbG::updateFramerate = 30;
    c->scroll->set(0, 0);
    c->updateFollow();
    EXPECT_EQ(c->scroll->x, 25);
}

TEST_F(Follow, LeadOnlyForSprites) {
    deadzone(0, 0, 1920, 1080);
    c->followLead->set(2, 3);
    // A plain object: no lead whatever followLead holds.
    auto plain = OrbObject::make(100, 100, 10, 10);
    c->target = plain;
    c->updateFollow();
    plain->x = 110;
    c->updateFollow();
    EXPECT_EQ(c->_scrollTarget->x, 0);
    EXPECT_EQ(c->_lastTargetPosition, nullptr);
    // A sprite: its last movement times the lead, from the second step on.
    auto sprite = makeSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->x = 100;
    sprite->y = 100;
    c->target = sprite;
    c->updateFollow();
    EXPECT_EQ(c->_scrollTarget->x, 0);
    ASSERT_NE(c->_lastTargetPosition, nullptr);
    sprite->x = 110;
    sprite->y = 95;
    c->updateFollow();
    EXPECT_EQ(c->_scrollTarget->x, 20);
    EXPECT_EQ(c->_scrollTarget->y, -15);
    EXPECT_EQ(c->_lastTargetPosition->x, 110);
}

TEST_F(Follow, ScrollBounds) {
    struct Case {
        const char* name;
        double zoom;
        std::optional<double> minX, maxX;
        double start, expected;
    } cases[] = {
        {"no bounds", 1, {}, {}, -12345, -12345},
        {"zoom 1 below", 1, 0, 4000, -10, 0},
        {"zoom 1 above", 1, 0, 4000, 3000, 2080},
        {"zoom 1 inside", 1, 0, 4000, 1000, 1000},
        {"zoom 2 hides 480", 2, 0, {}, -1000, -480},
        {"zoom 2 inside the hidden strip", 2, 0, {}, -300, -300},
        {"bounds closer than the view: the upper one wins", 1, 100, 1000, 5000, -920},
        {"the same from below", 1, 100, 1000, -5000, -920},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        c->set_zoom(cs.zoom);
        c->minScrollX = cs.minX;
        c->maxScrollX = cs.maxX;
        c->scroll->set(cs.start, 7);
        c->updateScroll();
        EXPECT_EQ(c->scroll->x, cs.expected);
        EXPECT_EQ(c->scroll->y, 7);
    }
    c->set_zoom(1);
    c->minScrollY = 0;
    c->maxScrollY = 2000;
    c->scroll->set(0, 1500);
    c->updateScroll();
    EXPECT_EQ(c->scroll->y, 920);
}

TEST_F(Follow, StyleNames) {
    for (int i = 0; i <= 5; ++i) {
        auto s = static_cast<OrbCameraFollowStyle>(i);
        EXPECT_EQ(orb::orbCameraFollowStyleFromName(orb::orbCameraFollowStyleName(s)), s);
    }
    EXPECT_EQ(orb::orbCameraFollowStyleFromName("TOPDOWN_TIGHT"), OrbCameraFollowStyle::TOPDOWN_TIGHT);
    EXPECT_EQ(orb::orbCameraFollowStyleFromName("topdown"), std::nullopt);
}

}  // namespace
