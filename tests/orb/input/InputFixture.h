#pragma once
// A headless stage with a game on it whose initialisation made the engine's
// keyboard, mouse and touch manager; the test moves the game's ticks and runs
// the input managers' step itself.
#include <gtest/gtest.h>

#include <memory>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbSignal0.h"
#include "stagekit/display/Stage.h"

namespace input_test {

inline void forgetEngineInputs() {
    orb::OrbG::inputs->list.clear();
    orb::OrbG::keys = nullptr;
    orb::OrbG::mouse = nullptr;
    orb::OrbG::touches = nullptr;
    orb::OrbG::swipes.clear();
}

class InputGame : public ::testing::Test {
protected:
    void SetUp() override {
        forgetEngineInputs();
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        game = orb::OrbGame::make(640, 360, nullptr, 60, 60, true);
        game->getTimer = [this] { return now; };
        stage->addChild(game);
        mouse = orb::OrbG::mouse;
        touches = orb::OrbG::touches;
        ASSERT_NE(mouse, nullptr);
        ASSERT_NE(touches, nullptr);
        ASSERT_NE(orb::OrbG::camera, nullptr);
    }

    void TearDown() override {
        forgetEngineInputs();
        orb::OrbG::game = nullptr;
        game.reset();
        stage.reset();
    }

    // The input part of one game step at the given ticks.
    void step(int ticks) {
        game->ticks = ticks;
        game->updateInput();
    }

    void moveMouse(double x, double y) { stage->dispatchMouseMove(x, y); }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
    std::shared_ptr<orb::input::mouse::OrbMouse> mouse;
    std::shared_ptr<orb::input::touch::OrbTouchManager> touches;
    int now = 0;
};

}  // namespace input_test
