#include <benchmark/benchmark.h>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/input/actions/OrbActionManager.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/keyboard/OrbKey.h"
#include "stagekit/display/Stage.h"
#include "stagekit/ui/GameInput.h"

namespace {

using namespace orb::input::actions;
using orb::input::keyboard::OrbKey;
using C = orb::input::gamepad::OrbGamepadControlId;
using S = orb::input::OrbInputStatus;

// A game with one gamepad and the player's bindings: four directions and
// fire from two keys and a gamepad button each, movement from both sticks
// and the mouse position.
struct World {
    World() {
        stagekit::ui::GameInput::reset();
        stagekit::ui::GameInput::deviceAdded(0, "Xbox 360 Controller", "pad");
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        game = orb::OrbGame::make(640, 360, nullptr, 60, 60, true);
        stage->addChild(game);
        manager = OrbActionManager::make();
        const int keys[5][2] = {{OrbKey::UP, OrbKey::W},
                                {OrbKey::DOWN, OrbKey::S},
                                {OrbKey::LEFT, OrbKey::A},
                                {OrbKey::RIGHT, OrbKey::D},
                                {OrbKey::SPACE, OrbKey::Z}};
        const int pads[5] = {C::DPAD_UP, C::DPAD_DOWN, C::DPAD_LEFT, C::DPAD_RIGHT, C::A};
        for (int i = 0; i < 5; ++i) {
            auto a = OrbActionDigital::make()->addKey(keys[i][0], S::PRESSED)->addKey(keys[i][1], S::PRESSED);
            manager->addAction(a->addGamepad(pads[i], S::PRESSED));
        }
        manager->addAction(OrbActionAnalog::make()
                               ->addGamepad(C::LEFT_ANALOG_STICK, S::PRESSED)
                               ->addGamepad(C::RIGHT_ANALOG_STICK, S::PRESSED)
                               ->addMousePosition(S::PRESSED));
        // The left stick held, so a gamepad is active and the sticks are read.
        stagekit::ui::GameInput::controlChanged(0, 0, 0.7);
        game->updateInput();
    }
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
    std::shared_ptr<OrbActionManager> manager;
};

World& world() {
    static auto* w = new World();
    return *w;
}

// Every step in a new frame: every binding is sampled and tested.
void BM_PlayerActionsNewFrame(benchmark::State& state) {
    auto& w = world();
    for (auto _ : state) {
        ++w.game->ticks;
        w.manager->update();
    }
}
BENCHMARK(BM_PlayerActionsNewFrame);

// A second step in the same frame: answered from each action's cache.
void BM_PlayerActionsSameFrame(benchmark::State& state) {
    auto& w = world();
    ++w.game->ticks;
    w.manager->update();
    for (auto _ : state) w.manager->update();
}
BENCHMARK(BM_PlayerActionsSameFrame);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
