// An emitter of 500 particles as the game uses one (circle launches, speeds
// 100..300, lifespans 0.25..0.75 s, shrinking from 1..1.5 to 0), streaming so
// that the particles are relaunched all the time: one frame is the emitter's
// update and its draw into one camera's draw stack. Reported per particle.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/effects/particles/OrbEmitter.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/math/OrbRandom.h"
#include "stagekit/display/BitmapData.h"

namespace {

using orb::OrbCamera;
using orb::OrbG;
using orb::effects::particles::OrbEmitter;

void BM_Emitter500UpdateAndDraw(benchmark::State& state) {
    OrbG::renderTile = true;
    OrbG::renderBlit = false;
    OrbG::width = 1280;
    OrbG::height = 720;
    OrbG::random = orb::math::OrbRandom::make(7);
    auto camera = OrbCamera::make();
    OrbCamera::_defaultCameras = std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{camera});
    auto graphic = orb::graphics::OrbGraphic::createGraphic(
        std::make_shared<stagekit::display::BitmapData>(30, 30, true, 0xFFFFAA00u), std::nullopt, false,
        false);
    const int n = 500;
    auto emitter = OrbEmitter::make(640, 360);
    emitter->loadParticles(orb::graphics::OrbGraphicAsset(graphic), n, 0);
    emitter->speed->set(100, 300);
    emitter->lifespan->set(0.25, 0.75);
    emitter->scale->set(1, 1, 1.5, 1.5, 0, 0, 0, 0);
    emitter->start(false, 0.001, 0);
    for (int i = 0; i < 60; ++i) emitter->update(1.0 / 60);  // every particle in flight
    for (auto _ : state) {
        camera->clearDrawStack();
        emitter->update(1.0 / 60);
        emitter->draw();
    }
    // Seconds per particle, shown in ns.
    state.counters["s_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    emitter->destroy();
    camera->destroy();
}
BENCHMARK(BM_Emitter500UpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
