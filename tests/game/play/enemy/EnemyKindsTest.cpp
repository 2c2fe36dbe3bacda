// The four ordinary enemy kinds: what a new one and a reused one look like,
// and how many hits each needs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EnemyFixture.h"
#include "game/play/enemy/DoubleEnemy.h"
#include "game/play/enemy/QuadEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "game/play/enemy/TripleEnemy.h"
#include "runtime/Type.h"

namespace {

using namespace game::enemy;

// One row per ordinary kind: the registered name after "enemy.", how to take one from the
// fixture's group, the image size (also the expected frame width), the weight, the hits needed
// when new and when reused, and whether construction turns it by one draw of the shared generator.
struct Kind {
    const char* name;
    std::function<EnemyRef(EnemyFixture*)> take;
    double width, height;
    int size;
    double newHealth, reusedHealth;
    bool turned;
};

// The test log names a case by its kind.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class EnemyKindsTest : public EnemyFixture, public ::testing::WithParamInterface<Kind> {
public:
    // Each case takes its enemy from this fixture's own group, so reuse and split counts start
    // from an empty group.
    EnemyRef takeKind() { return GetParam().take(this); }
};

// The same steps as EnemyFixture::take, held as a function so that a row can be built before any
// fixture exists; the fixture arrives as the argument when the test runs.
template <class K>
std::function<EnemyRef(EnemyFixture*)> taker() {
    return [](EnemyFixture* f) -> EnemyRef {
        auto e = f->group->recycle<K>([] { return K::make(); });
        e->group = f->group;
        return e;
    };
}

TEST_P(EnemyKindsTest, ANewOneHasItsKindsImageWeightHealthAndAngle) {
    const Kind& k = GetParam();
    auto e = takeKind();
    EXPECT_EQ(runtime::Type::nameOf(*e), std::string("enemy.") + k.name);
    EXPECT_EQ(e->width, k.width);
    EXPECT_EQ(e->height, k.height);
    EXPECT_EQ(e->frameWidth, k.width);
    EXPECT_EQ(e->size, k.size);
    EXPECT_EQ(e->health, k.newHealth);
    EXPECT_TRUE(e->dieOnPlayerHit);
    EXPECT_TRUE(e->canKill);
    EXPECT_FALSE(e->isBoss);
    EXPECT_FALSE(e->killCallback);
    EXPECT_TRUE(e->alive);
    EXPECT_TRUE(e->exists);
    // Only the kinds that split are turned, by one draw of the generator.
    EXPECT_DOUBLE_EQ(e->angle, k.turned ? twin().float_(0, 360) : 0.0);
    // Both generators at the same point shows that construction made no draw other than the angle.
    EXPECT_EQ(orb::OrbG::random->internalSeed, twin().internalSeed);
}

TEST_P(EnemyKindsTest, AReusedOneKeepsItsWeightAndComesBackWithItsReviveHealthAndANewAngle) {
    const Kind& k = GetParam();
    auto first = takeKind();
    // The first take drew an angle for a turned kind; the twin makes that draw too, so that its
    // next draw matches the reused enemy's new angle.
    if (k.turned) twin().float_(0, 360);
    first->kill();
    ASSERT_FALSE(first->exists);

    auto again = takeKind();
    ASSERT_EQ(again, first) << "the dead member is reused";
    EXPECT_TRUE(again->alive);
    EXPECT_TRUE(again->exists);
    EXPECT_EQ(again->size, k.size);
    EXPECT_EQ(again->health, k.reusedHealth);
    EXPECT_DOUBLE_EQ(again->angle, k.turned ? twin().float_(0, 360) : 0.0);
    // The group was empty, so a turned kind's kill adds `size` new Singles beside the parent: a
    // Double gives 1 + 2 = 3 members, while a Single does not split and stays at 1.
    EXPECT_EQ(group->length, k.turned ? 1 + k.size : 1) << "only the split children were added";
}

TEST_P(EnemyKindsTest, HitsNeededNewAndReused) {
    const Kind& k = GetParam();
    // The first pass makes a new enemy; once it dies, the second pass takes back that same dead
    // member, which returns with the reused health (for a Double, 4 hits and then 3).
    for (const double hitsNeeded : {k.newHealth, k.reusedHealth}) {
        auto e = takeKind();
        int hits = 0;
        // The cap of 20 ends the loop even if hurt never kills.
        while (e->alive && hits < 20) {
            e->hurt(1);
            ++hits;
        }
        EXPECT_EQ(hits, hitsNeeded);
        EXPECT_FALSE(e->exists);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyKindsTest,
                         ::testing::Values(Kind{"SingleEnemy", taker<SingleEnemy>(), 151, 151, 1, 2, 2,
                                                false},
                                           Kind{"DoubleEnemy", taker<DoubleEnemy>(), 153, 207, 2, 4, 3, true},
                                           Kind{"TripleEnemy", taker<TripleEnemy>(), 239, 235, 3, 6, 3, true},
                                           Kind{"QuadEnemy", taker<QuadEnemy>(), 257, 233, 4, 8, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The group's recycle looks for a free member of exactly the asked kind;
// split children reuse a free Single first.
TEST_F(EnemyFixture, RecycleHandsOutOnlyFreeMembersOfTheAskedKind) {
    // Killing the Quad splits it into four Singles; the first reuses the just freed Single and
    // three are new, so 2 + 3 = 5 members.
    auto single = take<SingleEnemy>();
    auto quad = take<QuadEnemy>();
    single->kill();
    quad->kill();
    EXPECT_TRUE(single->exists) << "the first child is the free Single";
    EXPECT_EQ(group->length, 5);
    auto triple = take<TripleEnemy>();
    EXPECT_EQ(group->length, 6) << "a Triple is new although a Quad is free";
    EXPECT_EQ(take<QuadEnemy>(), quad);
    EXPECT_EQ(group->length, 6);
}

}  // namespace
