// Killing an enemy: the kill callback, the split into Single enemies (their
// places from the parent's turned pattern and their vertical speeds by
// height), and the hit and explosion sounds of hurt.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "game/play/enemy/DoubleEnemy.h"
#include "game/play/enemy/QuadEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "game/play/enemy/TripleEnemy.h"
#include "orb/util/OrbSignal1.h"

namespace {

using namespace game::enemy;

// Every enemy reported to the kill callback is kept in `killed`, in report order, since children
// share the parent's callback.
class EnemySplitTest : public EnemyFixture {
protected:
    // A parent of the kind at (1000, 500) moving at (-200, 0), turned to the angle.
    template <class K>
    std::shared_ptr<K> parent(double angle) {
        // The group starts empty, so the parent is member 0 and its children are read with
        // addedAfter(1).
        auto p = take<K>();
        p->setPosition(1000, 500);
        p->velocity->set(-200, 0);
        p->set_angle(angle);
        p->killCallback = [this](EnemyRef e) { killed.push_back(e); };
        return p;
    }
    // The group's members added after the first n, in order.
    std::vector<EnemyRef> addedAfter(int n) const {
        // New members are read from the end of `members`, so n must not exceed the group's length.
        return {group->members.begin() + n, group->members.end()};
    }
    std::vector<EnemyRef> killed;
};

struct Child {
    double dx, dy;  // place relative to the parent
    double vy;      // vertical speed
};

// Checks each child in creation order: a full-health Single at its offset from the parent, with
// the parent's horizontal speed, a vertical speed set by its height among its siblings, a vertical
// drag of 100, the parent's group and callback, and no turn.
void expectChildren(const EnemyRef& p, const std::vector<EnemyRef>& children,
                    const std::vector<Child>& want) {
    ASSERT_EQ(children.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& c = children[i];
        EXPECT_TRUE(std::dynamic_pointer_cast<SingleEnemy>(c));
        EXPECT_TRUE(c->exists);
        EXPECT_EQ(c->health, 2);
        EXPECT_NEAR(c->x - p->x, want[i].dx, 1e-9);
        EXPECT_NEAR(c->y - p->y, want[i].dy, 1e-9);
        EXPECT_DOUBLE_EQ(c->velocity->x, -200);
        EXPECT_DOUBLE_EQ(c->velocity->y, want[i].vy);
        EXPECT_DOUBLE_EQ(c->drag->x, 0);
        EXPECT_DOUBLE_EQ(c->drag->y, 100);
        EXPECT_EQ(c->get_group(), p->get_group());
        EXPECT_EQ(c->killCallback, p->killCallback);
        EXPECT_DOUBLE_EQ(c->angle, 0);
    }
}

// The pattern points are (0, -30) and (0, 30): the upper child goes up at -200 and the lower one
// down at 200.
TEST_F(EnemySplitTest, DoubleUnturned) {
    auto p = parent<DoubleEnemy>(0);
    p->kill();
    expectChildren(p, addedAfter(1), {{0, -30, -200}, {0, 30, 200}});
}

TEST_F(EnemySplitTest, DoubleUpsideDownSendsTheFirstChildDown) {
    // Half a turn moves the first pattern point (0, -30) to (0, 30), below the parent, so the
    // first child is the one sent down.
    auto p = parent<DoubleEnemy>(180);
    p->kill();
    expectChildren(p, addedAfter(1), {{0, 30, 200}, {0, -30, -200}});
}

TEST_F(EnemySplitTest, DoubleOnItsSideSendsBothChildrenUpWhenNeitherIsStrictlyBelow) {
    for (const double angle : {90.0, 270.0}) {
        SCOPED_TRACE(angle);
        const int before = group->length;
        auto p = group->recycle<DoubleEnemy>([] { return DoubleEnemy::make(); });
        p->group = group;
        p->setPosition(1000, 500);
        p->velocity->set(-200, 0);
        p->set_angle(angle);
        p->kill();
        // sin and cos leave about 1.8e-15 of height, lost in 500 + 1.8e-15.
        const double side = angle == 90 ? 1 : -1;
        // On the first pass the parent is member 0, so its children begin at 1; on the second pass
        // the dead 90° parent is reused in place, so its children come after the three members
        // already there. At 90° the point (0, -30) lands at (30, 0), and at 270° at (-30, 0).
        expectChildren(p, addedAfter(before + (before == 0 ? 1 : 0)),
                       {{30 * side, 0, -200}, {-30 * side, 0, -200}});
    }
}

TEST_F(EnemySplitTest, TripleSortsItsChildrenByHeight) {
    auto p = parent<TripleEnemy>(0);
    p->kill();
    // Created in pattern order; the top one (-54) goes up, the middle one
    // (13) keeps its speed, the bottom one (45) goes down.
    expectChildren(p, addedAfter(1), {{-2, -54, -200}, {-48, 45, 200}, {47, 13, 0}});
}

TEST_F(EnemySplitTest, QuadUnturnedAndTurned) {
    auto p = parent<QuadEnemy>(0);
    p->kill();
    // Heights -48, -24, 35 and 44 rank from top to bottom and get -200, -100, 100 and 200.
    expectChildren(p, addedAfter(1), {{-59, -48, -200}, {56, -24, -100}, {-43, 35, 100}, {44, 44, 200}});

    // A quarter turn: (x, y) becomes (-y, x), so the heights are -59, 56, -43, 44.
    auto q = parent<QuadEnemy>(90);
    const int before = group->length;
    q->kill();
    // After the turn the ranks by height are -59, -43, 44 and 56, so the speeds follow that order
    // and not the creation order.
    expectChildren(q, addedAfter(before), {{48, -59, -200}, {24, 56, 200}, {-35, -43, -100}, {-44, 44, 100}});
}

TEST_F(EnemySplitTest, ChildrenTurnWithAnyAngleAndKeepTheParentsSpeed) {
    auto p = parent<DoubleEnemy>(30);
    p->velocity->set(-200, 50);
    p->kill();
    // The vertical speeds are the parent's 50 plus -200 and plus 200, giving -150 and 250.
    const double a = 30 * std::numbers::pi / 180;
    // (0, -30) turned by 30 degrees: (30 sin a, -30 cos a), above the parent.
    expectChildren(
        p, addedAfter(1),
        {{30 * std::sin(a), -30 * std::cos(a), 50 - 200}, {-30 * std::sin(a), 30 * std::cos(a), 250}});
}

TEST_F(EnemySplitTest, TheCallbackHearsTheParentFirstThenEachChildOnItsOwnDeath) {
    auto p = parent<DoubleEnemy>(0);
    group->_memberAdded = orb::util::OrbSignal1<EnemyRef>::make();
    std::vector<std::size_t> killsSeenAtChildBirth;
    // A fresh signal on the group records, at each child's arrival, how many kills had been
    // reported by then.
    group->_memberAdded->add([&](EnemyRef) { killsSeenAtChildBirth.push_back(killed.size()); });
    p->kill();
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], p);
    EXPECT_FALSE(p->alive);
    EXPECT_FALSE(p->exists);
    EXPECT_EQ(killsSeenAtChildBirth, (std::vector<std::size_t>{1, 1})) << "children come after the report";

    auto children = addedAfter(1);
    children[1]->kill();
    ASSERT_EQ(killed.size(), 2u);
    EXPECT_EQ(killed[1], children[1]);
    // The parent, which no longer exists, and both children make 3; killing a child adds no
    // member.
    EXPECT_EQ(group->length, 3) << "a Single does not split";
}

TEST_F(EnemySplitTest, ChildrenReuseFreeSinglesOfTheGroup) {
    auto old = take<SingleEnemy>();
    old->setPosition(5, 5);
    old->velocity->set(10, 10);
    old->kill();
    auto p = parent<DoubleEnemy>(0);
    // The upper child (dy -30) takes the freed Single, so it gets y 500 - 30 = 470, speed (-200,
    // -200) and health 2 back. Only the lower child is new, so the group holds 3 members.
    p->kill();
    ASSERT_TRUE(old->exists);
    EXPECT_EQ(old->health, 2);
    EXPECT_NEAR(old->x, 1000, 1e-9);
    EXPECT_NEAR(old->y, 470, 1e-9);
    EXPECT_DOUBLE_EQ(old->velocity->x, -200);
    EXPECT_DOUBLE_EQ(old->velocity->y, -200);
    EXPECT_EQ(group->length, 3);
}

TEST_F(EnemySplitTest, WithoutAGroupAKilledEnemyStillReportsButMakesNoChildren) {
    // This Quad is made outside any group, so killing it reports the kill but has nowhere to put
    // children.
    auto p = QuadEnemy::make();
    p->killCallback = [this](EnemyRef e) { killed.push_back(e); };
    p->kill();
    EXPECT_EQ(killed.size(), 1u);
    EXPECT_EQ(p->makeEnemy(0, 0), nullptr);
}

TEST_F(EnemySplitTest, ChildrenSlowDownToRestVerticallyWithinTwoSeconds) {
    auto p = parent<DoubleEnemy>(0);
    p->kill();
    auto children = addedAfter(1);
    // A drag of 100 per second takes the ±200 vertical speeds to rest in 2 s, which is 120 steps
    // of 1/60.
    for (int i = 0; i < 120; ++i) step();
    for (const auto& c : children) {
        EXPECT_NEAR(c->velocity->y, 0, 1e-9);
        EXPECT_DOUBLE_EQ(c->velocity->x, -200) << "no horizontal drag";
    }
}

// --- hurt and its sounds -----------------------------------------------------

TEST_F(EnemySplitTest, HurtPlaysTheHitSoundWhileAliveAndTheExplosionOnceDead) {
    // Three hits leave it alive with 1 health; each one starts another hit sound, and the earlier
    // sounds are still playing.
    auto p = parent<DoubleEnemy>(0);  // 4 health
    for (int hit = 1; hit <= 3; ++hit) {
        p->hurt(1);
        EXPECT_TRUE(p->alive);
        EXPECT_EQ(playing(Enemy::HIT_SOUND), hit);
        EXPECT_EQ(playing(Enemy::EXPLOSION_SOUND), 0);
    }
    // -1 shows that the callback or the signal never ran.
    int explosionsAtReport = -1;
    int explosionsAtChildBirth = -1;
    p->killCallback = [&](EnemyRef) { explosionsAtReport = playing(Enemy::EXPLOSION_SOUND); };
    group->_memberAdded = orb::util::OrbSignal1<EnemyRef>::make();
    group->_memberAdded->add([&](EnemyRef) { explosionsAtChildBirth = playing(Enemy::EXPLOSION_SOUND); });
    p->hurt(1);
    EXPECT_FALSE(p->alive);
    EXPECT_DOUBLE_EQ(p->health, 0);
    EXPECT_EQ(playing(Enemy::EXPLOSION_SOUND), 1);
    EXPECT_EQ(playing(Enemy::HIT_SOUND), 3);
    EXPECT_EQ(explosionsAtReport, 0) << "the report comes before the explosion";
    EXPECT_EQ(explosionsAtChildBirth, 0) << "the split comes before the explosion";
    EXPECT_EQ(group->length, 3);
}

TEST_F(EnemySplitTest, OverkillDiesOnce) {
    // A Single has 2 health, so a hit of 5 leaves -3. That one hit reports once and plays the
    // explosion but no hit sound.
    auto p = parent<SingleEnemy>(0);
    p->hurt(5);
    EXPECT_FALSE(p->alive);
    EXPECT_DOUBLE_EQ(p->health, -3);
    EXPECT_EQ(killed.size(), 1u);
    EXPECT_EQ(playing(Enemy::EXPLOSION_SOUND), 1);
    EXPECT_EQ(playing(Enemy::HIT_SOUND), 0);
}

// --- the sort of split children ----------------------------------------------

struct SortCase {
    const char* what;
    // Each case gives creation-order heights and the creation indices expected from top to bottom.
    std::vector<double> ys;     // heights in creation order
    std::vector<int> expected;  // creation indices, top first
};

// The test log names a case by what it is.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.what; }

class SplitSortTest : public EnemyFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SplitSortTest, TopFirstWithHeightsRoundedToWholePixels) {
    const SortCase& c = GetParam();
    std::vector<EnemyRef> children;
    for (double y : c.ys) {
        // Only the height matters to the sort, so these children have no group.
        auto e = Enemy::make(0, y);
        children.push_back(e);
    }
    auto sorted = children;
    Enemy::sortByY(sorted);
    std::vector<int> order;
    // Each sorted enemy is matched to its creation index by pointer identity.
    for (const auto& e : sorted)
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] == e) order.push_back(static_cast<int>(i));
    EXPECT_EQ(order, c.expected) << c.what;
}

// Heights less than half a pixel apart keep their creation order, so in the chain 10.0 moves ahead
// of 10.8 while 10.4 stays after 10.8.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSortTest,
    ::testing::Values(SortCase{"reversed", {40, 30, 20, 10}, {3, 2, 1, 0}},
                      SortCase{"already sorted", {-5, 0, 5}, {0, 1, 2}},
                      SortCase{"mixed", {-54, 45, 13}, {0, 2, 1}},
                      SortCase{"less than half a pixel apart stay in order", {10.4, 10.0}, {0, 1}},
                      SortCase{"half a pixel rounds up", {10.5, 10.0}, {1, 0}},
                      SortCase{"half a pixel the other way counts as equal", {10.0, 10.5}, {0, 1}},
                      SortCase{"a chain of near-equal heights", {10.8, 10.0, 10.4}, {1, 0, 2}}));

}  // namespace
