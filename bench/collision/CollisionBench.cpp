// OrbG::overlap over the game's world (1920 x 1080 plus the margin, six
// divisions) between two groups of objects at seeded random places: the
// player's shots against enemies, and a much larger crowd. Reported per query
// and per candidate pair (the product of the two group sizes).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbRandom.h"
#include "orb/math/OrbRect.h"
#include "orb/util/OrbCollision.h"
#include "stagekit/display/BitmapData.h"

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

// 100 pixel-perfect checks between 60 x 60 sprites that half overlap, with a
// transparent ring so the scan has to look; rotated pairs go through the
// scratch bitmap pool.
void pixelChecks(benchmark::State& state, bool rotated) {
    auto camera = orb::OrbCamera::make(0, 0, 1920, 1080);
    auto bmd = std::make_shared<stagekit::display::BitmapData>(60, 60, true, 0);
    bmd->fillRect(stagekit::geom::Rectangle(20, 20, 20, 20), 0xFFFF0000u);
    std::vector<std::shared_ptr<orb::OrbSprite>> a, b;
    for (int i = 0; i < 100; ++i) {
        auto s = orb::OrbSprite::make(100 + i, 100);
        s->loadGraphic(bmd, false, 0, 0, true);
        auto t = orb::OrbSprite::make(130 + i, 100);
        t->loadGraphic(bmd, false, 0, 0, true);
        if (rotated) t->set_angle(30);
        a.push_back(s);
        b.push_back(t);
    }
    for (auto _ : state)
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(orb::util::OrbCollision::pixelPerfectCheck(a[i], b[i], 255, camera));
    state.counters["ns_per_check"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    camera->destroy();
}

void BM_PixelPerfect_100Checks60x60(benchmark::State& state) { pixelChecks(state, false); }
void BM_PixelPerfect_100Checks60x60Rotated(benchmark::State& state) { pixelChecks(state, true); }

BENCHMARK(BM_PixelPerfect_100Checks60x60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixelPerfect_100Checks60x60Rotated)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
