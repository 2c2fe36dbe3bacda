// A menu of text buttons updated once per step, as a state's group does: the
// mouse over one of them, with the left button held (so the per-press
// movement limit is measured too), in one or two cameras. Reports the heap
// allocations per step, which should be none.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/ui/OrbButton.h"
#include "runtime/Type.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/Font.h"
#include "support/CountingAllocator.h"

namespace {

using orb::OrbG;
using orb::ui::OrbButton;

struct Game {
    Game() {
        stagekit::text::Font::registerFont(
            *runtime::Type::byName("__ASSET__STAGEKIT__orb_fonts_nokiafc22_ttf"));
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        game = orb::OrbGame::make(640, 360, nullptr, 60, 60, true);
        stage->addChild(game);
    }
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
};

Game& world() {
    static auto* g = new Game();
    return *g;
}

// range(0): buttons; range(1): cameras; range(2): 1 for a movement limit.
void BM_ButtonMenuStep(benchmark::State& state) {
    auto& w = world();
    const int count = static_cast<int>(state.range(0));
    auto cameras = std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{OrbG::camera});
    if (state.range(1) > 1) cameras->push_back(orb::OrbCamera::make(0, 0, 640, 360));
    std::vector<std::shared_ptr<OrbButton>> buttons;
    int clicks = 0;
    for (int i = 0; i < count; ++i) {
        auto b = OrbButton::make(20.0, 10.0 + 25 * i, std::string("Button"), [&clicks] { ++clicks; });
        b->set_cameras(cameras);
        if (state.range(2)) b->maxInputMovement = 50;
        buttons.push_back(b);
    }
    w.stage->dispatchMouseMove(40, 15);
    w.stage->dispatchMouseDown(40, 15, 0);
    int ticks = 0;
    auto stepOnce = [&] {
        w.game->ticks = (ticks += 17);
        w.game->updateInput();
        for (const auto& b : buttons) b->update(1.0 / 60);
    };
    stepOnce();
    stepOnce();
    const auto before = benchsupport::allocationsHere();
    if (before == 0) state.SkipWithError("the allocation counter is not linked in");
    long long steps = 0;
    for (auto _ : state) {
        stepOnce();
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(benchsupport::allocationsHere() - before) / static_cast<double>(steps);
    w.stage->dispatchMouseUp(40, 15, 0);
    benchmark::DoNotOptimize(clicks);
    for (const auto& b : buttons) b->destroy();
}
BENCHMARK(BM_ButtonMenuStep)
    ->ArgNames({"buttons", "cameras", "limit"})
    ->Args({10, 1, 0})
    ->Args({10, 1, 1})
    ->Args({10, 2, 1})
    ->Args({100, 1, 1});

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
