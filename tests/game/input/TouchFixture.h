#pragma once
// The input game of the engine's input tests with helpers that put fingers on
// its stage: begin, move and end dispatch the platform's touch events; step
// runs the input managers' part of one game step, which ages the touches.
#include <gtest/gtest.h>

#include "stagekit/events/TouchEvent.h"
#include "tests/orb/input/InputFixture.h"

class TouchFixture : public input_test::InputGame {
protected:
    void begin(int id, double x, double y) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, id, x, y, false, 0.5);
    }
    void move(int id, double x, double y) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_MOVE, id, x, y, false, 0.5);
    }
    void end(int id) { stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_END, id, 0, 0, false, 0); }
    void step() { InputGame::step(++ticks); }
    // The state of the listed touch with that id, or 99 when none is listed.
    int stateOf(int id) const {
        for (const auto& t : touches->list)
            if (t->input->ID == id) return t->input->current;
        return 99;
    }

    int ticks = 0;
};
