#pragma once
// The input game of the input tests, with the platform's gamepad list emptied
// before the game starts, and small bindings whose answers the test sets.
#include <gtest/gtest.h>

#include <memory>

#include "../InputFixture.h"
#include "orb/input/actions/OrbAction.h"
#include "orb/input/actions/OrbActionInputAnalog.h"
#include "orb/input/actions/OrbActionInputDigital.h"
#include "stagekit/ui/GameInput.h"

namespace actions_test {

// A digital binding that counts its calls and fires while `fires` is set.
struct CountingInput : orb::input::actions::OrbActionInputDigital {
    ORB_CLASS(CountingInput, orb::input::actions::OrbActionInputDigital)
    void construct(bool fires_ = false) {
        OrbActionInputDigital::construct(orb::input::actions::OrbInputDevice::OTHER, -1, 1);
        fires = fires_;
    }
    void update() override { ++updates; }
    bool check(orb::input::actions::OrbAction&) override {
        ++checks;
        return fires;
    }
    bool fires = false;
    int updates = 0;
    int checks = 0;
};

// An analog binding that passes the values the test sets, through the base rule.
struct ValueInput : orb::input::actions::OrbActionInputAnalog {
    ORB_CLASS(ValueInput, orb::input::actions::OrbActionInputAnalog)
    void construct(int trigger_, int axis_ = EITHER) {
        OrbActionInputAnalog::construct(orb::input::actions::OrbInputDevice::OTHER, -1, trigger_, axis_);
    }
    void update() override {
        ++updates;
        updateValues(nextX, nextY);
    }
    double nextX = 0;
    double nextY = 0;
    int updates = 0;
};

class ActionsGame : public input_test::InputGame {
protected:
    void SetUp() override {
        stagekit::ui::GameInput::reset();
        InputGame::SetUp();
    }
    void TearDown() override {
        InputGame::TearDown();
        stagekit::ui::GameInput::reset();
    }
};

}  // namespace actions_test
