// A feather: its throw from the shared generator, its drift to the left and
// its death past the left edge, the hold on the top and bottom edges, and the
// pull towards the player, which lasts one update.
#include "game/play/PowerPickup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PlayerFixture.h"
#include "orb/OrbG.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"

namespace {

using game::PowerPickup;

class PowerPickupTest : public PlayerFixture {
protected:
    // A feather standing still at (x, y), with nothing acting on it.
    std::shared_ptr<PowerPickup> still(double x, double y) {
        auto p = PowerPickup::make();
        p->setPosition(x, y);
        return p;
    }
};

TEST_F(PowerPickupTest, AFeatherAtTheOriginWithNoPull) {
    auto p = PowerPickup::make();
    EXPECT_DOUBLE_EQ(p->x, 0);
    EXPECT_DOUBLE_EQ(p->y, 0);
    EXPECT_DOUBLE_EQ(p->width, 38);
    EXPECT_DOUBLE_EQ(p->height, 22);
    EXPECT_FALSE(p->attractDir.has_value());
    EXPECT_TRUE(p->exists);
}

TEST_F(PowerPickupTest, EmitThrowsItWithDirectionSpeedAndAngleInThatOrder) {
    for (int seed : {1, 77, 123456, 2147483646}) {
        SCOPED_TRACE(seed);
        orb::OrbG::random = orb::math::OrbRandom::make(seed);
        auto twin = orb::math::OrbRandom::make(seed);
        auto p = PowerPickup::make();
        p->emit(700, 300, -240);
        const double direction = twin->float_(0, 2 * std::numbers::pi);
        const double speed = twin->float_(100, 200);
        const double angle = twin->float_(0, 360);
        EXPECT_DOUBLE_EQ(p->x, 700);
        EXPECT_DOUBLE_EQ(p->y, 300);
        EXPECT_DOUBLE_EQ(p->velocity->x, std::cos(direction) * speed);
        EXPECT_DOUBLE_EQ(p->velocity->y, std::sin(direction) * speed);
        EXPECT_DOUBLE_EQ(p->maxVelocity->x, 240);
        EXPECT_DOUBLE_EQ(p->maxVelocity->y, 10000);
        EXPECT_DOUBLE_EQ(p->acceleration->x, -100);
        EXPECT_DOUBLE_EQ(p->acceleration->y, 0);
        EXPECT_DOUBLE_EQ(p->drag->x, 100);
        EXPECT_DOUBLE_EQ(p->drag->y, 100);
        EXPECT_DOUBLE_EQ(p->angle, angle);
        EXPECT_GE(speed, 100);
        EXPECT_LT(speed, 200);
        // The generator moved on by exactly three draws.
        EXPECT_EQ(orb::OrbG::random->int_(0, 1000000), twin->int_(0, 1000000));
    }
}

TEST_F(PowerPickupTest, DriftsLeftWhileTheVerticalBurstDiesAway) {
    auto p = still(800, 500);
    p->velocity->set(20, 60);
    p->maxVelocity->set(30, 10000);
    p->acceleration->set(-100, 0);
    p->drag->set(100, 100);
    p->update(0.25);
    // x: 20 → -5 under the acceleration; y: 60 → 35 under the drag.
    EXPECT_DOUBLE_EQ(p->velocity->x, -5);
    EXPECT_DOUBLE_EQ(p->velocity->y, 35);
    EXPECT_DOUBLE_EQ(p->x, 800 + (20 - 5) / 2.0 * 0.25);
    EXPECT_DOUBLE_EQ(p->y, 500 + (60 + 35) / 2.0 * 0.25);
    // The sideways speed is held to the enemy's.
    p->update(1);
    EXPECT_DOUBLE_EQ(p->velocity->x, -30);
    // The drag stops at 0 and goes no further.
    EXPECT_DOUBLE_EQ(p->velocity->y, 0);
}

TEST_F(PowerPickupTest, ThrownWithoutSidewaysSpeedItHasNoSidewaysLimit) {
    orb::OrbG::random = orb::math::OrbRandom::make(5);
    auto p = PowerPickup::make();
    p->emit(900, 500, 0);
    EXPECT_DOUBLE_EQ(p->maxVelocity->x, 0);
    const double vx = p->velocity->x;
    p->update(3);
    EXPECT_DOUBLE_EQ(p->velocity->x, vx - 300);
    EXPECT_LT(p->velocity->x, -100) << "faster sideways than any thrown speed";
}

TEST_F(PowerPickupTest, DiesOnceItIsPastTheLeftEdgeByItsWidth) {
    auto p = still(-37, 500);
    p->velocity->set(-4, 0);
    p->update(0.25);  // to -38: exactly its width out, still there
    EXPECT_DOUBLE_EQ(p->x, -38);
    EXPECT_TRUE(p->exists);
    p->update(0.25);  // to -39
    EXPECT_FALSE(p->alive);
    EXPECT_FALSE(p->exists);
}

TEST_F(PowerPickupTest, TheStepThatKillsItStillClampsAndPulls) {
    auto p = still(-40, 1200);
    p->attractDir = 0.0;
    p->update(0.1);
    EXPECT_FALSE(p->exists);
    EXPECT_DOUBLE_EQ(p->y, 1080 - 22);
    EXPECT_DOUBLE_EQ(p->x, -40 + 50);
    EXPECT_FALSE(p->attractDir.has_value());
}

TEST_F(PowerPickupTest, HeldOnTheTopAndBottomEdgesKeepingItsVelocity) {
    struct Case {
        double y, vy, expectedY;
    };
    const Case cases[] = {
        {1050, 80, 1058},                  // would pass the bottom: held with its bottom edge on it
        {1058, 0, 1058},                   // exactly on the bottom edge
        {4, -80, 0},                       // would pass the top
        {0, 0, 0},        {500, 40, 510},  // nothing to hold
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        auto p = still(600, c.y);
        p->velocity->set(0, c.vy);
        p->update(0.25);
        EXPECT_DOUBLE_EQ(p->y, c.expectedY);
        EXPECT_DOUBLE_EQ(p->velocity->y, c.vy) << "no bounce";
    }
    // Held at the bottom until its motion takes it back up.
    auto p = still(600, 1058);
    p->velocity->set(0, 100);
    p->acceleration->set(0, -400);
    p->update(0.25);  // velocity 100 → 0
    EXPECT_DOUBLE_EQ(p->y, 1058);
    p->update(0.25);  // velocity 0 → -100
    EXPECT_DOUBLE_EQ(p->y, 1058 - 12.5);
}

TEST_F(PowerPickupTest, PulledTowardsThePlayersCentreForOneUpdate) {
    auto player = orb::OrbSprite::make(1000, 600);
    player->makeGraphic(100, 60);
    auto p = still(400, 200);
    p->attractTo(player);
    // Centres: feather (419, 211), player (1050, 630).
    ASSERT_TRUE(p->attractDir.has_value());
    const double dir = std::atan2(630.0 - 211, 1050.0 - 419);
    EXPECT_DOUBLE_EQ(*p->attractDir, dir);
    p->update(0.5);
    EXPECT_DOUBLE_EQ(p->x, 400 + std::cos(dir) * 250);
    EXPECT_DOUBLE_EQ(p->y, 200 + std::sin(dir) * 250);
    EXPECT_FALSE(p->attractDir.has_value()) << "used once";
    const double x = p->x, y = p->y;
    p->update(0.5);
    EXPECT_DOUBLE_EQ(p->x, x);
    EXPECT_DOUBLE_EQ(p->y, y);
}

TEST_F(PowerPickupTest, ThePullComesAfterTheEdgeHold) {
    // Attracted downwards while on the bottom edge: it stands below it for
    // that frame.
    auto player = orb::OrbSprite::make(600, 2000);
    player->makeGraphic(38, 22);
    auto p = still(600, 1058);
    p->attractTo(player);
    EXPECT_DOUBLE_EQ(*p->attractDir, std::numbers::pi / 2);
    p->update(0.1);
    EXPECT_NEAR(p->x, 600, 1e-9);
    EXPECT_DOUBLE_EQ(p->y, 1058 + 50);
    p->update(0.1);
    EXPECT_DOUBLE_EQ(p->y, 1058);
}

TEST_F(PowerPickupTest, RecycledFromAGroupAndThrownAgain) {
    auto group = orb::group::OrbTypedGroup<orb::OrbSprite>::make();
    auto factory = [] { return PowerPickup::make(); };
    auto first = group->recycle<PowerPickup>(factory);
    ASSERT_TRUE(first);
    first->emit(-100, 100, 0);
    first->update(0.01);
    ASSERT_FALSE(first->exists);
    auto again = group->recycle<PowerPickup>(factory);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->exists);
    again->emit(500, 400, 120);
    EXPECT_DOUBLE_EQ(again->x, 500);
    EXPECT_DOUBLE_EQ(again->maxVelocity->x, 120);
    EXPECT_EQ(group->length, 1);
}

}  // namespace
