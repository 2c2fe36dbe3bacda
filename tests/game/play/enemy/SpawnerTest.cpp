// The spawner: what every phase of its schedule must hold, the kinds and
// their shares by progress, placement and its draw order, the next
// interval, the single boss, and broken phases being skipped.
//
// The schedule itself (which kinds come when, with which shares) is stated
// once, in the table of SpawnerPhaseTest. Every other test reads what it
// needs of the schedule from the spawner's phase table, so a kind added to a
// phase changes that table alone (CONTRIBUTING.md, Changing the game).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "game/play/enemy/BossBullet.h"
#include "game/play/enemy/BossEnemy.h"
#include "game/play/enemy/Spawner.h"
#include "runtime/Type.h"

namespace game::enemy {

// A maker in a failure message goes by its name, not by its bytes: gtest
// finds this printer in the namespace of the maker's argument and result
// types. The spawner's own makers are named here; a new kind's maker adds
// its row.
void PrintTo(const Spawner::Maker& maker, std::ostream* os) {
    static const std::pair<Spawner::Maker, const char*> named[] = {
        {&Spawner::getSingle, "Spawner::getSingle"},
        {&Spawner::getDouble, "Spawner::getDouble"},
        {&Spawner::getTriple, "Spawner::getTriple"},
        {&Spawner::getQuad, "Spawner::getQuad"},
    };
    if (!maker) {
        *os << "a null maker";
        return;
    }
    for (const auto& [known, name] : named) {
        if (known == maker) {
            *os << name;
            return;
        }
    }
    *os << "a maker that is none of the spawner's named ones";
}

}  // namespace game::enemy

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
        for (const auto& aside : asideGroups) aside->destroy();
        parts->destroy();
        EnemyFixture::TearDown();
    }
    static std::string kind(const EnemyRef& e) {
        const std::string name = runtime::Type::nameOf(*e);
        return name.substr(name.rfind('.') + 1);
    }
    // The phase of the spawner's table that a progress falls in, by the
    // spawner's rule (below its end, or an end below 0).
    const Spawner::Phase& phaseAt(int progress) const {
        for (const auto& phase : spawner->phases)
            if (phase.end > progress || phase.end < 0) return phase;
        throw std::logic_error("no phase at progress " + std::to_string(progress));
    }
    // What a maker makes, on a group of its own with `generator` as the
    // shared generator while it runs: the spawner's group and generator are
    // left as they were, and `generator` has made the draws that the kind's
    // construction makes.
    EnemyRef makeAside(const Spawner::Maker& maker, std::shared_ptr<orb::math::OrbRandom>& generator) {
        auto aside = EnemyGroup::make();
        asideGroups.push_back(aside);
        std::swap(orb::OrbG::random, generator);
        try {
            EnemyRef e = maker(aside);
            std::swap(orb::OrbG::random, generator);
            return e;
        } catch (...) {
            std::swap(orb::OrbG::random, generator);
            throw;
        }
    }
    // The twin makes the kind too, so that it has drawn what the spawner's
    // making of it drew.
    EnemyRef twinMakes(const Spawner::Maker& maker) { return makeAside(maker, twinRandom); }
    // The kinds the makers of a phase make.
    std::set<std::string> kindsOf(const Spawner::Phase& phase) {
        std::set<std::string> kinds;
        auto generator = orb::math::OrbRandom::make(1);
        for (const auto& maker : phase.opt) kinds.insert(kind(makeAside(maker, generator)));
        return kinds;
    }
    // Every maker of the spawner's table once, in the order they first come.
    std::vector<Spawner::Maker> distinctMakers() const {
        std::vector<Spawner::Maker> makers;
        for (const auto& phase : spawner->phases)
            for (const auto& maker : phase.opt)
                if (std::find(makers.begin(), makers.end(), maker) == makers.end()) makers.push_back(maker);
        return makers;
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
    std::vector<EnemyGroupRef> asideGroups;
};

// The spawner starts with the game's schedule, and the schedule holds what
// the spawner relies on: nine phases, then the boss (so every end is above
// the one before, which makes each phase reachable, and none is negative,
// which would never end); in each phase a weight for every maker, each
// positive and finite, and no null maker.
TEST_F(SpawnerTest, StartsEmptyWithTheNinePhases) {
    EXPECT_EQ(spawner->group, group);
    EXPECT_EQ(spawner->bossGroup, parts);
    EXPECT_EQ(spawner->callback, callback);
    EXPECT_EQ(spawner->timer, 0);
    EXPECT_FALSE(spawner->bossSpawned);
    EXPECT_FALSE(spawner->boss);

    const std::vector<Spawner::Phase> schedule = Spawner::defaultPhases();
    ASSERT_EQ(spawner->phases.size(), schedule.size());
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        SCOPED_TRACE("phase " + std::to_string(i + 1));
        EXPECT_EQ(spawner->phases[i].end, schedule[i].end);
        EXPECT_EQ(spawner->phases[i].opt, schedule[i].opt);
        EXPECT_EQ(spawner->phases[i].wei, schedule[i].wei);
    }

    ASSERT_EQ(schedule.size(), 9u);
    int previousEnd = 0;
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        const Spawner::Phase& phase = schedule[i];
        SCOPED_TRACE(::testing::Message() << "phase " << i + 1 << ": " << ::testing::PrintToString(phase.opt)
                                          << " at " << ::testing::PrintToString(phase.wei));
        EXPECT_GT(phase.end, previousEnd);
        previousEnd = phase.end;
        EXPECT_FALSE(phase.opt.empty());
        EXPECT_EQ(phase.opt.size(), phase.wei.size());
        for (const double weight : phase.wei) EXPECT_TRUE(weight > 0 && std::isfinite(weight)) << weight;
        for (const auto& maker : phase.opt) EXPECT_TRUE(maker) << "a null maker";
    }
}

// Each maker of the schedule makes, from the group it is given, an enemy
// of a kind the game knows: a registered kind of enemy that is not the
// boss's, alive, worth at least 1 (the score and the feathers of a kill),
// wider than nothing (the next interval divides by its width) and no
// taller than the screen (its height is drawn from what is left).
TEST_F(SpawnerTest, EveryMakerMakesAnOrdinaryEnemyOfAKnownKindFromTheGroup) {
    const runtime::Type* base = runtime::Type::of<Enemy>();
    ASSERT_TRUE(base);
    for (const auto& maker : distinctMakers()) {
        SCOPED_TRACE(::testing::PrintToString(maker));
        const EnemyRef e = maker(group);
        ASSERT_TRUE(e);
        const runtime::Type* type = runtime::Type::of(*e);
        ASSERT_TRUE(type) << runtime::Type::nameOf(*e) << " is not registered";
        EXPECT_TRUE(type->isSubclassOf(*base)) << type->name();
        EXPECT_EQ(type->name().rfind("enemy.", 0), 0u) << type->name();
        EXPECT_NE(type, runtime::Type::of<BossEnemy>());
        EXPECT_NE(type, runtime::Type::of<BossBullet>());
        EXPECT_FALSE(e->isBoss);
        EXPECT_TRUE(e->alive && e->exists);
        EXPECT_GT(e->health, 0);
        EXPECT_GE(e->size, 1);
        EXPECT_GT(e->width, 0);
        EXPECT_GT(e->height, 0);
        EXPECT_LE(e->height, 1080);
        EXPECT_NE(std::find(group->members.begin(), group->members.end(), e), group->members.end())
            << "made in the group it was given";
        e->set_exists(false);
    }
}

// The first update spawns at once. Its draws come in this order: the kind
// (only where the first phase offers more than one), what the kind's
// construction draws, the height by getNextEnemy's placement and again by
// update's, then the next interval. The twin follows the phase table.
TEST_F(SpawnerTest, TheFirstUpdateSpawnsAtOnceInTheDrawOrderOfPlacingTwice) {
    const Spawner::Phase& first = spawner->phases.front();
    ASSERT_GT(first.end, 0);
    spawner->update(1.0 / 60, 0);
    ASSERT_EQ(group->length, 1);
    auto e = group->members[0];
    const Spawner::Maker chosen =
        first.opt.size() == 1 ? first.opt[0] : *twin().getObject(first.opt, &first.wei);
    const EnemyRef model = twinMakes(chosen);
    EXPECT_EQ(kind(e), kind(model));
    twin().float_(0, 1080 - model->height);  // placed by getNextEnemy
    EXPECT_DOUBLE_EQ(e->y, twin().float_(0, 1080 - model->height)) << "and placed again by update";
    const double r = 200.0 / model->width;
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

// A phase with a choice draws the kind with its weights first; the kind's
// construction draws next (a turned kind its angle), then the placement.
TEST_F(SpawnerTest, AWeightedPhaseDrawsTheKindFirst) {
    reseed(5);
    const int progress = 20;
    const Spawner::Phase& phase = phaseAt(progress);
    ASSERT_GT(phase.opt.size(), 1u) << "a phase with a choice";
    auto e = spawner->getNextEnemy(progress);
    const EnemyRef model = twinMakes(*twin().getObject(phase.opt, &phase.wei));
    EXPECT_EQ(kind(e), kind(model));
    EXPECT_DOUBLE_EQ(e->angle, model->angle);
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
    ASSERT_EQ(group->length, 2);
    const double r = 200.0 / group->members[1]->width;
    EXPECT_GE(spawner->timer, r);
    EXPECT_LT(spawner->timer, 2 * r);
}

TEST_F(SpawnerTest, TheIntervalFollowsTheWidthOfTheSpawnedKind) {
    std::map<std::string, std::pair<double, double>> range;
    for (int i = 0; i < 400; ++i) {
        spawner->timer = -1;
        spawner->update(0, 60);            // every kind of phase 6 appears
        auto spawned = existing<Enemy>();  // every earlier one was freed
        ASSERT_EQ(spawned.size(), 1u);
        auto e = spawned[0];
        auto& [lo, hi] = range.try_emplace(kind(e), 1e9, -1e9).first->second;
        lo = std::min(lo, spawner->timer / (200 / e->width));
        hi = std::max(hi, spawner->timer / (200 / e->width));
        e->set_exists(false);
    }
    ASSERT_EQ(range.size(), kindsOf(phaseAt(60)).size());
    for (const auto& [name, lh] : range) {
        SCOPED_TRACE(name);
        EXPECT_GE(lh.first, 1.0);
        EXPECT_LT(lh.second, 2.0);
        EXPECT_LT(lh.first, 1.2) << "the whole range is used";
        EXPECT_GT(lh.second, 1.8);
    }
}

// The game's schedule as a player meets it: at the first and the last
// progress of each phase, every kind that comes and its share of the spawns
// (its weight over the sum of the phase's weights). A kind added to a phase
// adds itself, with the shares it changes, to both cases of that phase.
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
        PhaseCase{14, {{"DoubleEnemy", 0.5}, {"SingleEnemy", 0.5}}},
        PhaseCase{15, {{"TripleEnemy", 0.2}, {"DoubleEnemy", 0.4}, {"SingleEnemy", 0.4}}},
        PhaseCase{29, {{"TripleEnemy", 0.2}, {"DoubleEnemy", 0.4}, {"SingleEnemy", 0.4}}},
        PhaseCase{30, {{"TripleEnemy", 1 / 3.0}, {"DoubleEnemy", 1 / 3.0}, {"SingleEnemy", 1 / 3.0}}},
        PhaseCase{49, {{"TripleEnemy", 1 / 3.0}, {"DoubleEnemy", 1 / 3.0}, {"SingleEnemy", 1 / 3.0}}},
        PhaseCase{50,
                  {{"QuadEnemy", 1 / 7.0},
                   {"TripleEnemy", 2 / 7.0},
                   {"DoubleEnemy", 2 / 7.0},
                   {"SingleEnemy", 2 / 7.0}}},
        PhaseCase{79,
                  {{"QuadEnemy", 1 / 7.0},
                   {"TripleEnemy", 2 / 7.0},
                   {"DoubleEnemy", 2 / 7.0},
                   {"SingleEnemy", 2 / 7.0}}},
        PhaseCase{80,
                  {{"QuadEnemy", 0.25}, {"TripleEnemy", 0.25}, {"DoubleEnemy", 0.25}, {"SingleEnemy", 0.25}}},
        PhaseCase{99,
                  {{"QuadEnemy", 0.25}, {"TripleEnemy", 0.25}, {"DoubleEnemy", 0.25}, {"SingleEnemy", 0.25}}},
        PhaseCase{100, {{"QuadEnemy", 1 / 3.0}, {"TripleEnemy", 1 / 3.0}, {"DoubleEnemy", 1 / 3.0}}},
        PhaseCase{119, {{"QuadEnemy", 1 / 3.0}, {"TripleEnemy", 1 / 3.0}, {"DoubleEnemy", 1 / 3.0}}},
        PhaseCase{120, {{"QuadEnemy", 0.5}, {"TripleEnemy", 0.5}}},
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
    spawner->phases[0].opt.assign(spawner->phases[0].opt.size(), throws);
    spawner->phases[1].opt.assign(spawner->phases[1].opt.size(), nothing);
    auto e = spawner->getNextEnemy(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(kindsOf(spawner->phases[2]).count(kind(e)), 1u) << kind(e) << ": phase 3 took over";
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

// Each kind a spawn brings back takes a free member of the group that is
// of that kind, where there is one, rather than a new one.
TEST_F(SpawnerTest, SpawnsReuseFreeMembersOfTheGroup) {
    for (const auto& maker : distinctMakers()) {
        SCOPED_TRACE(::testing::PrintToString(maker));
        spawner->phases = {{-1, {maker}, {1}}};
        spawner->timer = -1;
        spawner->update(0, 0);
        auto spawned = existing<Enemy>();
        ASSERT_EQ(spawned.size(), 1u);
        auto first = spawned[0];
        const int length = group->length;
        first->setPosition(-500, 100);
        group->update(1.0 / 60);  // gone at the left
        ASSERT_FALSE(first->exists);
        spawner->timer = -1;
        spawner->update(0, 0);
        EXPECT_EQ(group->length, length);
        EXPECT_TRUE(first->exists);
        EXPECT_DOUBLE_EQ(first->x, 1920);
        first->set_exists(false);
    }
}

}  // namespace
