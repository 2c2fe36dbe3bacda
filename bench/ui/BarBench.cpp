// A 200 × 20 bar whose value changes every frame, as a health or loading bar
// does. Tile method: the value change clips the cached filled image into the
// reused front frame, and the draw queues the empty image and the fill on a
// camera's draw stack. Blit method: the value change copies the empty image
// and the filled part into the bar's own surface.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/ui/OrbBar.h"

namespace {

using orb::OrbCamera;
using orb::OrbG;
using orb::ui::OrbBar;
using orb::ui::OrbBarFillDirection;

void useTile(bool tile) {
    OrbG::renderTile = tile;
    OrbG::renderBlit = !tile;
    OrbG::width = 1280;
    OrbG::height = 720;
}

void BM_BarValueAndDrawTile(benchmark::State& state) {
    useTile(true);
    auto camera = OrbCamera::make();
    OrbCamera::_defaultCameras = std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{camera});
    auto bar = OrbBar::make(100.0, 100.0, OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN, 200, 20);
    int v = 0;
    for (auto _ : state) {
        camera->clearDrawStack();
        bar->set_value(v);
        bar->draw();
        v = v == 99 ? 1 : v + 1;
    }
    bar->destroy();
    camera->destroy();
}
BENCHMARK(BM_BarValueAndDrawTile);

void BM_BarValueBlit(benchmark::State& state) {
    useTile(false);
    auto bar = OrbBar::make(100.0, 100.0, OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN, 200, 20);
    int v = 0;
    for (auto _ : state) {
        bar->set_value(v);
        benchmark::DoNotOptimize(bar->get_pixels());
        v = v == 99 ? 1 : v + 1;
    }
    bar->destroy();
}
BENCHMARK(BM_BarValueBlit);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
