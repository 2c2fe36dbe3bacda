// OrbG::overlap over the game's world (1920 x 1080 plus the margin, six
// divisions) between two groups of objects at seeded random places: the
// player's shots against enemies, and a much larger crowd. Reported per query
// and per candidate pair (the product of the two group sizes).
#include <benchmark/benchmark.h>

#include <memory>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbRandom.h"
#include "orb/math/OrbRect.h"

namespace {

using orb::OrbG;
using orb::OrbObject;
using orb::group::OrbGroup;

std::shared_ptr<OrbGroup> scatter(orb::math::OrbRandom& random, int n, double w, double h) {
    auto g = OrbGroup::make();
    for (int i = 0; i < n; ++i) {
        auto o = OrbObject::make(random.float_(0, 1920 - w), random.float_(0, 1080 - h), w, h);
        // A little motion, so the swept hulls are wider than the boxes.
        o->last->x = o->x - random.float_(0, 12);
        g->add(o);
    }
    return g;
}

void overlap(benchmark::State& state, int shots, int enemies, double shotW, double shotH, double enemySize) {
    OrbG::worldBounds = orb::math::OrbRect::make(-10, -10, 1940, 1100);
    OrbG::worldDivisions = 6;
    auto random = orb::math::OrbRandom::make(12345);
    auto a = scatter(*random, shots, shotW, shotH);
    auto b = scatter(*random, enemies, enemySize, enemySize);
    long hits = 0;
    runtime::Func<void(std::shared_ptr<OrbObject>, std::shared_ptr<OrbObject>)> notify(
        [&hits](std::shared_ptr<OrbObject>, std::shared_ptr<OrbObject>) { ++hits; });
    for (auto _ : state) benchmark::DoNotOptimize(OrbG::overlap(a, b, notify));
    const double pairs = static_cast<double>(shots) * enemies;
    state.counters["ns_per_pair"] =
        benchmark::Counter(pairs * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Overlap_300HalosVs100Enemies(benchmark::State& state) { overlap(state, 300, 100, 60, 24, 120); }
void BM_Overlap_1000Vs1000(benchmark::State& state) { overlap(state, 1000, 1000, 30, 30, 30); }

BENCHMARK(BM_Overlap_300HalosVs100Enemies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overlap_1000Vs1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
