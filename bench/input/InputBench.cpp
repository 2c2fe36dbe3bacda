#include <benchmark/benchmark.h>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouseEvent.h"
#include "orb/input/mouse/OrbMouseEventManager.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/TouchEvent.h"

namespace {

using orb::OrbG;
using orb::input::keyboard::OrbKey;
using S = orb::input::OrbInputStatus;

struct Game {
    Game() {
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

// Ages every key and asks whether any is pressed (none is: the walk covers
// all 99 keys).
void BM_KeyboardStep(benchmark::State& state) {
    world();
    auto& keys = *OrbG::keys;
    for (auto _ : state) {
        keys.update();
        benchmark::DoNotOptimize(keys.checkStatus(OrbKey::ANY, S::PRESSED));
    }
}
BENCHMARK(BM_KeyboardStep);

// Every input manager's step (keyboard, mouse, touches) with ten fingers held.
void BM_InputFrontEndStep(benchmark::State& state) {
    auto& w = world();
    for (int i = 0; i < 10; ++i)
        w.stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, i, 10.0 * i, 20, false, 1);
    for (auto _ : state) w.game->updateInput();
    OrbG::touches->reset();
}
BENCHMARK(BM_InputFrontEndStep);

// The mouse event manager's step over n registrations that are not under
// the pointer.
void BM_MouseEventManager(benchmark::State& state) {
    auto& w = world();
    auto manager = orb::input::mouse::OrbMouseEvent::globalManager;
    std::vector<std::shared_ptr<orb::OrbObject>> objects;
    for (int i = 0; i < state.range(0); ++i) {
        objects.push_back(orb::OrbObject::make(400 + i % 10, 200, 10, 10));
        manager->add(objects.back(), [](const auto&) {});
    }
    w.stage->dispatchMouseMove(5, 5);
    w.game->updateInput();
    for (auto _ : state) manager->update(1.0 / 60);
    manager->removeAll();
}
BENCHMARK(BM_MouseEventManager)->Arg(0)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
