// A debugger window following the pointer: one pointer move through the
// stage's dispatch per iteration while its title bar is held (the window
// moves and is bounded) or while its handle is held (the frame's stretched
// bitmaps, title, handle and close button are laid out again). Neither
// redraws a pixel; the cost is the dispatch and a few property changes.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbG.h"
#include "orb/system/debug/Window.h"
#include "stagekit/display/Stage.h"

namespace {

using orb::system::debug::Window;
using stagekit::display::Stage;

struct Held {
    std::shared_ptr<Stage> stage = Stage::create(nullptr, 1920, 1080);
    std::shared_ptr<Window> window;
    Held(double pressX, double pressY) {
        window =
            Window::make("Bench", nullptr, 300, 200, true, stagekit::geom::Rectangle(0, 0, 1920, 1080), true);
        window->reposition(100, 100);
        stage->addChild(window);
        stage->frame();
        stage->dispatchMouseMove(pressX, pressY);
        stage->dispatchMouseDown(pressX, pressY);
    }
};

void BM_WindowDragMove(benchmark::State& state) {
    Held held(110, 105);  // on the title bar
    double x = 110;
    for (auto _ : state) {
        x = x > 1500 ? 110 : x + 3;
        held.stage->dispatchMouseMove(x, 300);
        benchmark::DoNotOptimize(held.window->get_x());
    }
}
BENCHMARK(BM_WindowDragMove);

void BM_WindowResizeMove(benchmark::State& state) {
    Held held(100 + 295, 100 + 195);  // on the handle
    double x = 395;
    for (auto _ : state) {
        x = x > 1500 ? 395 : x + 3;
        held.stage->dispatchMouseMove(x, 400);
        benchmark::DoNotOptimize(held.window->_width);
    }
}
BENCHMARK(BM_WindowResizeMove);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
