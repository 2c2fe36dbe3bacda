// The touch position binding: the first touch's world position, with an axis
// moving only in a step in which its value changed, and the last position
// kept once the finger is gone.
#include "game/input/ActionInputAnalogTouchPosition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TouchFixture.h"
#include "orb/input/actions/OrbActionAnalog.h"

namespace {

using game::input::ActionInputAnalogTouchPosition;
using orb::input::actions::OrbActionAnalog;
using orb::input::actions::OrbInputDevice;
using S = orb::input::OrbInputStatus;

// The fixture drives a touch list shared with the binding: begin, move and end change a finger,
// and step advances every listed finger's state by one frame.
class TouchPositionTest : public TouchFixture {};

// Made with only a trigger, the binding is on the OTHER device with no input ID and either axis; a
// second argument picks the axis.
TEST_F(TouchPositionTest, ATouchBindingOfTheOtherDevice) {
    auto input = ActionInputAnalogTouchPosition::make(S::PRESSED);
    EXPECT_EQ(input->device, OrbInputDevice::OTHER);
    EXPECT_EQ(input->inputID, -1);
    EXPECT_EQ(input->axis, ActionInputAnalogTouchPosition::EITHER);
    EXPECT_EQ(ActionInputAnalogTouchPosition::make(S::PRESSED, ActionInputAnalogTouchPosition::Y)->axis,
              ActionInputAnalogTouchPosition::Y);
}

TEST_F(TouchPositionTest, FollowsTheFirstFingerAndKeepsItsLastPlace) {
    auto input = ActionInputAnalogTouchPosition::make(S::PRESSED);
    input->update();
    EXPECT_EQ(input->xMoved->current, S::RELEASED) << "no touch: nothing moves";
    EXPECT_EQ(input->yMoved->current, S::RELEASED);
    EXPECT_DOUBLE_EQ(input->x, 0);

    begin(1, 100, 200);
    begin(2, 300, 50);  // a second finger is not looked at
    step();
    input->update();
    EXPECT_DOUBLE_EQ(input->x, 100);
    EXPECT_DOUBLE_EQ(input->y, 200);
    // Both values change from 0 to the finger's place, so both axes go from RELEASED to
    // JUST_PRESSED.
    EXPECT_EQ(input->xMoved->current, S::JUST_PRESSED);
    EXPECT_EQ(input->yMoved->current, S::JUST_PRESSED);

    move(1, 150, 200);
    step();
    input->update();
    EXPECT_DOUBLE_EQ(input->x, 150);
    EXPECT_EQ(input->xMoved->current, S::PRESSED) << "x changed";
    EXPECT_EQ(input->yMoved->current, S::JUST_RELEASED) << "y stayed";

    // A step with no change moves x from PRESSED to JUST_RELEASED.
    step();
    input->update();
    EXPECT_EQ(input->xMoved->current, S::JUST_RELEASED);

    end(1);
    end(2);
    // Three steps take both lifted fingers out of the list.
    for (int i = 0; i < 3; ++i) step();
    ASSERT_TRUE(touches->list.empty());
    input->update();
    input->update();
    EXPECT_DOUBLE_EQ(input->x, 150) << "the last known position stays";
    EXPECT_DOUBLE_EQ(input->y, 200);
    EXPECT_EQ(input->xMoved->current, S::RELEASED);
    EXPECT_EQ(input->yMoved->current, S::RELEASED);
}

// NaN never equals itself, so each update with it counts as a change: JUST_PRESSED, then PRESSED;
// y stays at its first value 0 and so RELEASED.
TEST_F(TouchPositionTest, ANotANumberAlwaysCountsAsAChange) {
    auto input = ActionInputAnalogTouchPosition::make(S::PRESSED);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    input->updateValues(nan, 0);
    EXPECT_EQ(input->xMoved->current, S::JUST_PRESSED);
    EXPECT_EQ(input->yMoved->current, S::RELEASED);
    input->updateValues(nan, 0);
    EXPECT_EQ(input->xMoved->current, S::PRESSED);
    EXPECT_TRUE(std::isnan(input->x));
}

// The action is triggered in the step in which the position changed, not in one in which the
// finger rests.
TEST_F(TouchPositionTest, HandsThePositionToItsActionInTheStepItMoves) {
    auto pointer = OrbActionAnalog::make()->add(ActionInputAnalogTouchPosition::make(S::PRESSED));
    begin(1, 40, 60);
    step();
    pointer->update();
    EXPECT_TRUE(pointer->triggered);
    EXPECT_DOUBLE_EQ(pointer->get_x(), 40);
    EXPECT_DOUBLE_EQ(pointer->get_y(), 60);
    step();
    pointer->update();
    EXPECT_FALSE(pointer->triggered) << "the finger rests";
}

}  // namespace
