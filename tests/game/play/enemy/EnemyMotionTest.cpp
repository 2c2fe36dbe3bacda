// An enemy's frame: motion, then leaving at the left edge (gone, not
// killed) and bouncing off the top and bottom edges.
#include <gtest/gtest.h>

#include "EnemyFixture.h"
#include "game/play/enemy/DoubleEnemy.h"
#include "game/play/enemy/SingleEnemy.h"

namespace {

using namespace game::enemy;
using EnemyMotionTest = EnemyFixture;

TEST_F(EnemyMotionTest, MovesWithItsVelocity) {
    auto e = take<SingleEnemy>();
    e->setPosition(1920, 400);
    e->velocity->set(-200, 0);
    for (int i = 0; i < 60; ++i) step();
    EXPECT_NEAR(e->x, 1720, 1e-9);
    EXPECT_NEAR(e->y, 400, 1e-9);
}

TEST_F(EnemyMotionTest, LeavingAtTheLeftEndsItsTurnWithoutAKill) {
    int kills = 0;
    auto e = take<DoubleEnemy>();
    e->killCallback = [&kills](EnemyRef) { ++kills; };
    e->setPosition(-150, 400);
    e->velocity->set(-120, 0);  // two pixels a step
    step();
    EXPECT_TRUE(e->exists) << "x = -152 is not past -width";
    step();
    EXPECT_FALSE(e->exists);
    EXPECT_TRUE(e->alive);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(group->length, 1) << "no split";

    // A gone member is free: the next Double is the same object, revived.
    auto again = take<DoubleEnemy>();
    EXPECT_EQ(again, e);
    EXPECT_TRUE(again->exists);
    EXPECT_EQ(again->health, 3);
}

struct Edge {
    const char* what;
    double y, vy;              // before the step
    double expectY, expectVy;  // after it
};

// The test log names a case by what it is.
void PrintTo(const Edge& c, std::ostream* os) { *os << c.what; }

class EnemyEdgeTest : public EnemyFixture, public ::testing::WithParamInterface<Edge> {};

TEST_P(EnemyEdgeTest, BouncesOffTheTopAndBottom) {
    const Edge& c = GetParam();
    auto e = take<SingleEnemy>();  // 151 high: the lowest y on screen is 929
    e->setPosition(800, c.y);
    e->velocity->set(0, c.vy);
    step(0.5);
    EXPECT_DOUBLE_EQ(e->y, c.expectY) << c.what;
    EXPECT_DOUBLE_EQ(e->velocity->y, c.expectVy) << c.what;
    EXPECT_TRUE(e->exists);
}

INSTANTIATE_TEST_SUITE_P(Edges, EnemyEdgeTest,
                         ::testing::Values(Edge{"top, moving up", 10, -40, 0, 40},
                                           Edge{"exactly at the top", 20, -40, 0, -40},
                                           Edge{"top, already moving down", -30, 20, 0, 20},
                                           Edge{"bottom, moving down", 900, 100, 929, -100},
                                           Edge{"exactly at the bottom", 909, 40, 929, 40},
                                           Edge{"bottom, already moving up", 960, -20, 929, -20},
                                           Edge{"in between", 500, 100, 550, 100}));

TEST_F(EnemyMotionTest, AnEnemyTallerThanTheScreenIsPinnedToTheBottomRule) {
    auto e = Enemy::make(0, 0, "assets/images/boss_body.png");
    group->add(e);
    ASSERT_EQ(e->height, 1079);
    e->setPosition(1000, 200);
    e->velocity->set(0, 30);
    step(0.5);
    // Any y above 1080 - 1079 is pinned and turned upwards.
    EXPECT_DOUBLE_EQ(e->y, 1);
    EXPECT_DOUBLE_EQ(e->velocity->y, -30);
    step(0.5);  // past the top: raised to 0 and sent down
    EXPECT_DOUBLE_EQ(e->y, 0);
    EXPECT_DOUBLE_EQ(e->velocity->y, 30);
    step(0.5);
    EXPECT_DOUBLE_EQ(e->y, 1);
    EXPECT_DOUBLE_EQ(e->velocity->y, -30);
}

}  // namespace
