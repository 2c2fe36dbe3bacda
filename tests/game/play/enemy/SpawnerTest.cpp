// The spawner: the phase table by progress, placement and its draw order,
// the next interval, the single boss, and broken phases being skipped.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "EnemyFixture.h"
#include "game/play/enemy/BossEnemy.h"
#include "game/play/enemy/DoubleEnemy.h"
#include "game/play/enemy/QuadEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "game/play/enemy/Spawner.h"
#include "game/play/enemy/TripleEnemy.h"
#include "runtime/Type.h"

namespace {

using namespace game::enemy;

class SpawnerTest : public EnemyFixture {
public:
    void SetUp() override {
        EnemyFixture::SetUp();
        parts = BossEnemy::PartsGroup::make();
        callback = [this](EnemyRef e) { killed.push_back(e); };
        spawner = Spawner::make(group, callback, parts);
    }
    void TearDown() override {
        spawner.reset();
        parts->destroy();
        EnemyFixture::TearDown();
    }
    static std::string kind(const EnemyRef& e) {
        const std::string name = runtime::Type::nameOf(*e);
        return name.substr(name.rfind('.') + 1);
    }
    // The kinds of many spawns at one progress, each freed (without a kill)
    // before the next, with how often each came.
    std::map<std::string, int> spawnsAt(int progress, int count) {
        std::map<std::string, int> seen;
        for (int i = 0; i < count; ++i) {
            auto e = spawner->getNextEnemy(progress);
            ++seen[kind(e)];
            e->set_exists(false);
        }
        return seen;
    }

    std::shared_ptr<BossEnemy::PartsGroup> parts;
    KillCallback callback;
    std::shared_ptr<Spawner> spawner;
    std::vector<EnemyRef> killed;
};

TEST_F(SpawnerTest, StartsEmptyWithTheNinePhases) {
    EXPECT_EQ(spawner->group, group);
    EXPECT_EQ(spawner->bossGroup, parts);
    EXPECT_EQ(spawner->callback, callback);
    EXPECT_EQ(spawner->timer, 0);
    EXPECT_FALSE(spawner->bossSpawned);
    EXPECT_FALSE(spawner->boss);
    std::vector<int> ends;
    std::vector<std::vector<double>> weights;
    for (const auto& p : spawner->phases) {
        ends.push_back(p.end);
        weights.push_back(p.wei);
        EXPECT_EQ(p.opt.size(), p.wei.size());
    }
    EXPECT_EQ(ends, (std::vector<int>{2, 8, 15, 30, 50, 80, 100, 120, 150}));
    EXPECT_EQ(weights,
              (std::vector<std::vector<double>>{
                  {1}, {1, 2}, {1, 1}, {1, 2, 2}, {1, 1, 1}, {1, 2, 2, 2}, {1, 1, 1, 1}, {1, 1, 1}, {1, 1}}));
    // The options of each phase, in order.
    const Spawner::Maker single = &Spawner::getSingle, twin = &Spawner::getDouble,
                         triple = &Spawner::getTriple, quad = &Spawner::getQuad;
    const std::vector<std::vector<Spawner::Maker>> opts = {{single},
                                                           {twin, single},
                                                           {twin, single},
                                                           {triple, twin, single},
                                                           {triple, twin, single},
                                                           {quad, triple, twin, single},
                                                           {quad, triple, twin, single},
                                                           {quad, triple, twin},
                                                           {quad, triple}};
    for (std::size_t i = 0; i < opts.size(); ++i)
        EXPECT_EQ(spawner->phases[i].opt, opts[i]) << "phase " << i + 1;
}

TEST_F(SpawnerTest, TheFirstUpdateSpawnsAtOnceInTheDrawOrderOfPlacingTwice) {
    spawner->update(1.0 / 60, 0);
    ASSERT_EQ(group->length, 1);
    auto e = group->members[0];
    EXPECT_EQ(kind(e), "SingleEnemy");
    twin().float_(0, 1080 - 151);  // placed by getNextEnemy
    EXPECT_DOUBLE_EQ(e->y, twin().float_(0, 1080 - 151)) << "and placed again by update";
    const double r = 200.0 / 151;
    EXPECT_DOUBLE_EQ(spawner->timer, twin().float_(r, 2 * r));
    EXPECT_EQ(orb::OrbG::random->internalSeed, twin().internalSeed);
    EXPECT_DOUBLE_EQ(e->x, 1920);
    EXPECT_DOUBLE_EQ(e->velocity->x, -200);
    EXPECT_DOUBLE_EQ(e->velocity->y, 0);
    EXPECT_EQ(e->killCallback, callback);
    EXPECT_EQ(e->get_group(), group);
    e->kill();
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], e);
}

TEST_F(SpawnerTest, AWeightedPhaseDrawsTheKindFirst) {
    reseed(5);
    auto e = spawner->getNextEnemy(20);  // Triple, Double, Single at 1, 2, 2
    const std::vector<std::string> names = {"TripleEnemy", "DoubleEnemy", "SingleEnemy"};
    const std::vector<double> weights = {1, 2, 2};
    const std::string expected = *twin().getObject(names, &weights);
    EXPECT_EQ(kind(e), expected);
    // The constructor of a turned kind draws its angle before the placement.
    if (expected != "SingleEnemy") {
        EXPECT_DOUBLE_EQ(e->angle, twin().float_(0, 360));
    }
    EXPECT_DOUBLE_EQ(e->y, twin().float_(0, 1080 - e->height));
    EXPECT_EQ(orb::OrbG::random->internalSeed, twin().internalSeed);
}

TEST_F(SpawnerTest, TheTimerRunsOutOnlyBelowZeroAndOverflowIsNotCarried) {
    spawner->update(0, 0);
    EXPECT_EQ(group->length, 0) << "0 is not below 0";
    spawner->update(1.0 / 60, 0);
    EXPECT_EQ(group->length, 1);
    const double interval = spawner->timer;
    spawner->update(interval, 0);
    EXPECT_EQ(group->length, 1) << "exactly run down is not below 0";
    // A very long frame brings one enemy and a fresh interval.
    spawner->update(1000, 0);
    EXPECT_EQ(group->length, 2);
    const double r = 200.0 / 151;
    EXPECT_GE(spawner->timer, r);
    EXPECT_LT(spawner->timer, 2 * r);
}

TEST_F(SpawnerTest, TheIntervalFollowsTheWidthOfTheSpawnedKind) {
    std::map<std::string, std::pair<double, double>> range;
    for (int i = 0; i < 400; ++i) {
        spawner->timer = -1;
        spawner->update(0, 60);            // every kind appears in phase 6
        auto spawned = existing<Enemy>();  // every earlier one was freed
        ASSERT_EQ(spawned.size(), 1u);
        auto e = spawned[0];
        auto& [lo, hi] = range.try_emplace(kind(e), 1e9, -1e9).first->second;
        lo = std::min(lo, spawner->timer / (200 / e->width));
        hi = std::max(hi, spawner->timer / (200 / e->width));
        e->set_exists(false);
    }
    ASSERT_EQ(range.size(), 4u);
    for (const auto& [name, lh] : range) {
        SCOPED_TRACE(name);
        EXPECT_GE(lh.first, 1.0);
        EXPECT_LT(lh.second, 2.0);
        EXPECT_LT(lh.first, 1.2) << "the whole range is used";
        EXPECT_GT(lh.second, 1.8);
    }
}

struct PhaseCase {
    int progress;
    std::map<std::string, double> share;  // expected share of each kind
};

// The test log names a case by its kill count.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << "progress " << c.progress; }

class SpawnerPhaseTest : public SpawnerTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(SpawnerPhaseTest, KindsAndTheirSharesByProgress) {
    const PhaseCase& c = GetParam();
    const int n = 3000;
    auto seen = spawnsAt(c.progress, n);
    std::set<std::string> kinds, expectedKinds;
    for (const auto& [k, count] : seen) kinds.insert(k);
    for (const auto& [k, share] : c.share) expectedKinds.insert(k);
    EXPECT_EQ(kinds, expectedKinds) << "progress " << c.progress;
    for (const auto& [k, share] : c.share) EXPECT_NEAR(seen[k] / double(n), share, 0.03) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Phases, SpawnerPhaseTest,
    ::testing::Values(
        PhaseCase{0, {{"SingleEnemy", 1}}}, PhaseCase{1, {{"SingleEnemy", 1}}},
        PhaseCase{2, {{"DoubleEnemy", 1 / 3.0}, {"SingleEnemy", 2 / 3.0}}},
        PhaseCase{7, {{"DoubleEnemy", 1 / 3.0}, {"SingleEnemy", 2 / 3.0}}},
        PhaseCase{8, {{"DoubleEnemy", 0.5}, {"SingleEnemy", 0.5}}},
        PhaseCase{15, {{"TripleEnemy", 0.2}, {"DoubleEnemy", 0.4}, {"SingleEnemy", 0.4}}},
        PhaseCase{49, {{"TripleEnemy", 1 / 3.0}, {"DoubleEnemy", 1 / 3.0}, {"SingleEnemy", 1 / 3.0}}},
        PhaseCase{50,
                  {{"QuadEnemy", 1 / 7.0},
                   {"TripleEnemy", 2 / 7.0},
                   {"DoubleEnemy", 2 / 7.0},
                   {"SingleEnemy", 2 / 7.0}}},
        PhaseCase{99,
                  {{"QuadEnemy", 0.25}, {"TripleEnemy", 0.25}, {"DoubleEnemy", 0.25}, {"SingleEnemy", 0.25}}},
        PhaseCase{100, {{"QuadEnemy", 1 / 3.0}, {"TripleEnemy", 1 / 3.0}, {"DoubleEnemy", 1 / 3.0}}},
        PhaseCase{149, {{"QuadEnemy", 0.5}, {"TripleEnemy", 0.5}}}),
    [](const auto& info) { return "progress" + std::to_string(info.param.progress); });

TEST_F(SpawnerTest, PastTheLastPhaseTheBossComesOnceAndNothingElseEver) {
    spawner->update(1.0 / 60, 150);
    ASSERT_TRUE(spawner->bossSpawned);
    ASSERT_TRUE(spawner->boss);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(group->members[0], spawner->boss);
    EXPECT_EQ(parts->group->length, 3) << "its parts went to the boss group";
    auto boss = spawner->boss;
    // Placed once, by update only.
    EXPECT_DOUBLE_EQ(boss->y, twin().float_(0, 1080 - 1079));
    const double r = 200.0 / 989;
    EXPECT_DOUBLE_EQ(spawner->timer, twin().float_(r, 2 * r));
    EXPECT_DOUBLE_EQ(boss->x, 1920);
    EXPECT_DOUBLE_EQ(boss->velocity->x, -200);
    EXPECT_EQ(boss->killCallback, callback);
    EXPECT_EQ(boss->get_group(), group);
    EXPECT_DOUBLE_EQ(spawner->getBossHealth(), 1);
    boss->hurt(50);
    EXPECT_DOUBLE_EQ(spawner->getBossHealth(), 0.75);

    for (int i = 0; i < 600; ++i) spawner->update(1, i % 2 ? 0 : 500);
    EXPECT_EQ(group->length, 1);
    EXPECT_EQ(spawner->boss, boss);
}

TEST_F(SpawnerTest, ABrokenPhaseIsSkippedSilently) {
    const Spawner::Maker throws = [](const EnemyGroupRef&) -> EnemyRef {
        throw std::runtime_error("broken");
    };
    const Spawner::Maker nothing = [](const EnemyGroupRef&) -> EnemyRef { return nullptr; };
    spawner->phases[0].opt = {throws};
    spawner->phases[1].opt = {nothing, nothing};
    auto e = spawner->getNextEnemy(0);
    EXPECT_TRUE(kind(e) == "DoubleEnemy" || kind(e) == "SingleEnemy") << "phase 3 took over";
    EXPECT_FALSE(spawner->bossSpawned);

    // With every phase broken the boss comes.
    for (auto& p : spawner->phases) p.opt.assign(p.opt.size(), throws);
    EXPECT_EQ(kind(spawner->getNextEnemy(0)), "BossEnemy");
    EXPECT_TRUE(spawner->bossSpawned);
}

TEST_F(SpawnerTest, ANegativeEndNeverEnds) {
    spawner->phases = {{10, {&Spawner::getQuad}, {1}}, {-1, {&Spawner::getTriple}, {1}}};
    EXPECT_EQ(kind(spawner->getNextEnemy(5)), "QuadEnemy");
    EXPECT_EQ(kind(spawner->getNextEnemy(100000)), "TripleEnemy");
    EXPECT_FALSE(spawner->bossSpawned);
}

TEST_F(SpawnerTest, SpawnsReuseFreeMembersOfTheGroup) {
    spawner->update(1.0 / 60, 0);
    auto first = group->members[0];
    first->setPosition(-500, 100);
    group->update(1.0 / 60);  // gone at the left
    ASSERT_FALSE(first->exists);
    spawner->timer = -1;
    spawner->update(0, 0);
    EXPECT_EQ(group->length, 1);
    EXPECT_TRUE(first->exists);
    EXPECT_DOUBLE_EQ(first->x, 1920);
}

}  // namespace
