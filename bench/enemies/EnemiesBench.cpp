// The enemies' side of a step on a headless 1920 × 1080 game with the game's
// assets: the spawner bringing waves of every kind while the group moves
// them (members that leave at the left are taken again), a Quad enemy
// killed and split into four reused Singles, and the boss swaying, steering
// and firing its volleys. Reports the members the group holds once it has
// settled (it stops growing) and the heap allocations per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/RunBenchmarks.h"
#include "game/ManifestResources.h"
#include "game/play/enemy/BossEnemy.h"
#include "game/play/enemy/QuadEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "game/play/enemy/Spawner.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Dynamic.h"
#include "support/CountingAllocator.h"
#include "support/SteadySteps.h"

namespace {

using namespace game::enemy;

constexpr double kStep = 1.0 / 60;

struct World {
    World() {
        hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Silent);
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        gameObject = orb::OrbGame::make(1920, 1080, nullptr, 60, 60, true);
        orb::OrbG::random = orb::math::OrbRandom::make(1);
    }
    std::shared_ptr<orb::OrbGame> gameObject;
};

World& world() {
    static auto* w = new World();
    return *w;
}

void BM_SpawnerWaves(benchmark::State& state) {
    world();
    auto group = EnemyGroup::make();
    auto parts = BossEnemy::PartsGroup::make();
    int kills = 0;
    auto spawner = Spawner::make(
        group, [&kills](EnemyRef) { ++kills; }, parts);
    const int progress = static_cast<int>(state.range(0));
    auto step = [&] {
        spawner->update(kStep, progress);
        group->update(kStep);
    };
    benchsupport::measureSteadySteps(
        state, 60 * 60, step, [&] { return group->members.size(); }, "members", "growth");
    group->destroy();
    parts->destroy();
}
BENCHMARK(BM_SpawnerWaves)->Arg(0)->Arg(60)->Arg(149);

void BM_QuadKilledAndSplit(benchmark::State& state) {
    world();
    auto group = EnemyGroup::make();
    const EnemyGroup::Factory makeQuad = [] { return QuadEnemy::make(); };
    auto quad = group->recycle<QuadEnemy>(makeQuad);
    quad->group = group;
    const std::uint64_t before = benchsupport::allocationsHere();
    std::int64_t kills = 0;
    for (auto _ : state) {
        quad->kill();
        // Free the children (and the parent) for the next round.
        for (const auto& m : group->members) m->set_exists(false);
        group->recycle<QuadEnemy>(makeQuad);
        ++kills;
    }
    state.counters["allocs_per_kill"] = double(benchsupport::allocationsHere() - before) / double(kills);
    state.counters["members"] = double(group->members.size());
    group->destroy();
}
BENCHMARK(BM_QuadKilledAndSplit);

void BM_BossWithVolleys(benchmark::State& state) {
    world();
    auto group = EnemyGroup::make();
    auto parts = BossEnemy::PartsGroup::make();
    auto boss = group->recycle<BossEnemy>([parts] { return BossEnemy::make(parts); });
    boss->group = group;
    boss->velocity->set(-200, 0);
    auto step = [&] {
        parts->update(kStep);
        group->update(kStep);
    };
    benchsupport::measureSteadySteps(
        state, 60 * 60, step, [&] { return group->members.size(); }, "members", "growth");
    group->destroy();
    parts->destroy();
}
BENCHMARK(BM_BossWithVolleys);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
