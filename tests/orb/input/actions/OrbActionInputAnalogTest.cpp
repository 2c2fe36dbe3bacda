// Analog bindings: the moved states, the axis and trigger truth tables, and
// the mouse-position binding's start and stop.
#include "orb/input/actions/OrbActionInputAnalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActionsFixture.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionInputAnalogMousePosition.h"

namespace {

using namespace orb::input::actions;
using actions_test::ValueInput;
using S = orb::input::OrbInputStatus;
using A = OrbActionInputAnalog;

class AnalogInputTest : public actions_test::ActionsGame {};

// Rows: x state -1, 0, 1, 2; characters: y state -1, 0, 1, 2.
struct Table {
    int axis;
    int trigger;
    const char* rows[4];
};
// EITHER PRESSED fires while either axis is PRESSED or JUST_PRESSED, and BOTH needs both. EITHER
// JUST_PRESSED fires only when one axis just moved and the other is not already held, so x PRESSED
// with y JUST_PRESSED gives 0. EITHER JUST_RELEASED needs one axis just released and neither
// moving. A trigger of 3 or an axis of 4 never fires.
const Table tables[] = {
    {A::EITHER, S::PRESSED, {"0011", "0011", "1111", "1111"}},
    {A::EITHER, S::RELEASED, {"1111", "1111", "1100", "1100"}},
    {A::EITHER, S::JUST_PRESSED, {"0001", "0001", "0000", "1101"}},
    {A::EITHER, S::JUST_RELEASED, {"1100", "1000", "0000", "0000"}},
    {A::BOTH, S::PRESSED, {"0000", "0000", "0011", "0011"}},
    {A::BOTH, S::RELEASED, {"1100", "1100", "0000", "0000"}},
    {A::BOTH, S::JUST_PRESSED, {"0000", "0000", "0000", "0001"}},
    {A::BOTH, S::JUST_RELEASED, {"1000", "0000", "0000", "0000"}},
    {A::X, S::PRESSED, {"0000", "0000", "1111", "1111"}},
    {A::Y, S::JUST_RELEASED, {"1000", "1000", "1000", "1000"}},
    {A::EITHER, 3, {"0000", "0000", "0000", "0000"}},
    {4, S::PRESSED, {"0000", "0000", "0000", "0000"}},
};

TEST_F(AnalogInputTest, AxisAndTriggerTruthTables) {
    for (const auto& t : tables) {
        // x and y get distinct values so the check shows which one lands in _x and which in _y.
        auto input = ValueInput::make(t.trigger, t.axis);
        input->x = 7;
        input->y = -8;
        for (int xs = -1; xs <= 2; ++xs) {
            for (int ys = -1; ys <= 2; ++ys) {
                input->xMoved->current = xs;
                input->yMoved->current = ys;
                // Each cell gets a new action, because a value already handed over is kept, as
                // AValueAlreadyHandedOverIsNotReplaced shows.
                auto action = OrbActionAnalog::make();
                // States -1 to 2 map to indices 0 to 3 of the row string and of its characters.
                const bool expected = t.rows[xs + 1][ys + 1] == '1';
                EXPECT_EQ(input->check(*action), expected)
                    << "axis " << t.axis << " trigger " << t.trigger << " x " << xs << " y " << ys;
                // Both values are handed over whatever the axis; nothing when it does not fire.
                EXPECT_EQ(action->_x.has_value(), expected);
                if (expected) {
                    EXPECT_EQ(*action->_x, 7);
                    EXPECT_EQ(*action->_y, -8);
                }
            }
        }
    }
}

TEST_F(AnalogInputTest, AValueAlreadyHandedOverIsNotReplaced) {
    // updateValues(1, 1) starts both axes moving, so PRESSED fires. The preset _x stays 5, while
    // the empty _y receives 1.
    auto input = ValueInput::make(S::PRESSED);
    input->updateValues(1, 1);
    auto action = OrbActionAnalog::make();
    action->_x = 5;
    EXPECT_TRUE(input->check(*action));
    EXPECT_EQ(*action->_x, 5);
    EXPECT_EQ(*action->_y, 1);
}

TEST_F(AnalogInputTest, TheBaseRuleMovesWhileAValueIsNotZero) {
    auto input = ValueInput::make(S::PRESSED);
    EXPECT_EQ(input->xMoved->ID, 0);
    EXPECT_EQ(input->yMoved->ID, 1);
    EXPECT_EQ(input->type, OrbInputType::ANALOG);
    EXPECT_EQ(input->axis, A::EITHER);
    // Any value other than 0 counts as moving, NaN included. In the third step y starts moving
    // while x, back at 0, is just released. The value itself is stored as given.
    struct Step {
        double x, y;
        int xs, ys;
    } steps[] = {
        {0.5, 0, S::JUST_PRESSED, S::RELEASED},
        {0.5, 0, S::PRESSED, S::RELEASED},
        {0, NAN, S::JUST_RELEASED, S::JUST_PRESSED},
        {0, 0, S::RELEASED, S::JUST_RELEASED},
        {0, 0, S::RELEASED, S::RELEASED},
    };
    for (const auto& s : steps) {
        input->updateValues(s.x, s.y);
        EXPECT_EQ(input->xMoved->current, s.xs) << s.x << "," << s.y;
        EXPECT_EQ(input->yMoved->current, s.ys) << s.x << "," << s.y;
        EXPECT_EQ(input->x, s.x);
    }
}

TEST_F(AnalogInputTest, MousePositionStartsAndStops) {
    // One action per trigger, each with its own binding, axis EITHER.
    const int triggers[] = {S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED, S::RELEASED};
    std::shared_ptr<OrbActionAnalog> actions[4];
    // Each action gets its own mouse-position binding, and the call returns the action.
    for (int i = 0; i < 4; ++i) actions[i] = OrbActionAnalog::make()->addMousePosition(triggers[i]);
    auto binding = std::static_pointer_cast<OrbActionInputAnalogMousePosition>((*actions[1]->inputs)[0]);
    EXPECT_EQ(binding->device, OrbInputDevice::MOUSE);
    EXPECT_EQ(binding->inputID, -1);
    struct Frame {
        double mx, my;      // where the mouse is moved before the frame (negative: not moved)
        const char* fired;  // per trigger above
        double x, y;        // the PRESSED action's values
    } frames[] = {
        {100, 50, "1100", 100, 50},                              // both axes just left the initial 0, 0
        {120, 50, "0101", 120, 50},                              // x moves on, y stopped
        {-1, -1, "0011", 0, 0},                                  // x just stopped, y still
        {-1, -1, "0001", 0, 0},     {120, 70, "1101", 120, 70},  // only y starts: still "just started"
    };
    // Each binding's moved state follows a change of the mouse position since the last frame. In
    // the second frame x goes from 100 to 120 while y stays at 50, so x is held and y is just
    // released.
    int ticks = 10;
    for (const auto& f : frames) {
        if (f.mx >= 0) moveMouse(f.mx, f.my);
        step(ticks++);
        std::string fired;
        for (auto& a : actions) {
            a->update();
            fired += a->triggered ? '1' : '0';
        }
        EXPECT_EQ(fired, f.fired) << "frame at ticks " << ticks - 1;
        // The handed-over values are the mouse position, and they read 0 in frames where the
        // PRESSED action does not fire.
        EXPECT_EQ(actions[1]->get_x(), f.x);
        EXPECT_EQ(actions[1]->get_y(), f.y);
    }
}

TEST_F(AnalogInputTest, ABindingSharedByTwoActionsAdvancesTwicePerFrame) {
    // Only the actions' updates move this binding. a sees the first move as JUST_PRESSED, then b's
    // update advances the same state to PRESSED.
    auto shared = ValueInput::make(S::JUST_PRESSED);
    shared->nextX = 1;
    auto a = OrbActionAnalog::make()->add(shared);
    auto b = OrbActionAnalog::make()->add(shared);
    step(5);
    a->update();
    b->update();
    EXPECT_TRUE(a->triggered);
    EXPECT_FALSE(b->triggered) << "the second update already saw it moving";
    EXPECT_EQ(shared->updates, 2);
}

}  // namespace
