// The touch motion binding: the first finger's motion per step in units,
// inverted on request, with a dead zone; the landing step records only; with
// no touch everything stays.
#include "game/input/ActionInputAnalogTouchMotion.h"

#include <gtest/gtest.h>

#include "TouchFixture.h"
#include "orb/input/actions/OrbActionAnalog.h"

namespace {

using game::input::ActionInputAnalogTouchMotion;
using orb::input::actions::OrbActionAnalog;
using orb::input::actions::OrbInputDevice;
using S = orb::input::OrbInputStatus;

// The fixture drives a touch list shared with the binding: begin, move and end change a finger,
// and step advances every listed finger's state by one frame.
class TouchMotionTest : public TouchFixture {};

// Made with only a trigger, the binding is on the OTHER device with no input ID, either axis, 10
// pixels a unit, a dead zone of 0.1, neither axis inverted and its last position at the origin.
TEST_F(TouchMotionTest, ConstructorArguments) {
    auto plain = ActionInputAnalogTouchMotion::make(S::PRESSED);
    EXPECT_EQ(plain->device, OrbInputDevice::OTHER);
    EXPECT_EQ(plain->inputID, -1);
    EXPECT_EQ(plain->axis, ActionInputAnalogTouchMotion::EITHER);
    EXPECT_EQ(plain->pixelsPerUnit, 10);
    EXPECT_DOUBLE_EQ(plain->deadZone, 0.1);
    EXPECT_FALSE(plain->invertX);
    EXPECT_FALSE(plain->invertY);
    EXPECT_DOUBLE_EQ(plain->lastX, 0);
    EXPECT_DOUBLE_EQ(plain->lastY, 0);

    // The arguments after the trigger are axis, pixels per unit, dead zone, invertY, then invertX,
    // so the fifth and sixth are easy to swap.
    auto yOnly = ActionInputAnalogTouchMotion::make(S::PRESSED, 1, 5, 0.3, true, false);
    EXPECT_EQ(yOnly->axis, 1);
    EXPECT_EQ(yOnly->pixelsPerUnit, 5);
    EXPECT_DOUBLE_EQ(yOnly->deadZone, 0.3);
    EXPECT_TRUE(yOnly->invertY) << "the fifth argument inverts y";
    EXPECT_FALSE(yOnly->invertX);
    EXPECT_TRUE(ActionInputAnalogTouchMotion::make(S::PRESSED, 3, 5, 0.1, false, true)->invertX);

    // Zero or fewer pixels a unit become 1, so with no dead zone a step from the origin to (3, -2)
    // gives exactly (3, -2) units.
    for (int ppu : {0, -4}) {
        auto input = ActionInputAnalogTouchMotion::make(S::PRESSED, 3, ppu, 0.0);
        EXPECT_EQ(input->pixelsPerUnit, 1) << ppu;
        input->updateXYPosition(3, -2);
        EXPECT_DOUBLE_EQ(input->x, 3) << "one pixel per unit";
        EXPECT_DOUBLE_EQ(input->y, -2);
    }
}

TEST_F(TouchMotionTest, MotionIsScaledInvertedAndCutBelowTheDeadZone) {
    struct Case {
        int ppu;
        double deadZone;
        bool invertY, invertX;
        double toX, toY;  // from (100, 100)
        double x, y;
    };
    // Traced: (110 - 100) / 5 = 2 and (97 - 100) / 5 = -0.6 with (115 - 100) / 5 = 3; 0.5 / 10 =
    // 0.05 is under 0.1 and cut, while 1 / 10 = 0.1 is kept; 20 / 10 = 2 inverted on y is -2; 10 /
    // 10 = 1 inverted on x is -1; 4 / 10 = 0.4 is under 0.5 on both axes.
    const Case cases[] = {
        {5, 0.1, false, false, 110, 100, 2, 0},  // 10 px in one step: 2 units
        {5, 0.1, false, false, 97, 115, -0.6, 3},
        {10, 0.1, false, false, 100.5, 101, 0, 0.1},  // below the dead zone: 0; at it: kept
        {10, 0.1, true, false, 110, 120, 1, -2},
        {10, 0.1, false, true, 110, 120, -1, 2},
        {10, 0.5, true, true, 104, 96, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ppu << " " << c.toX << "," << c.toY);
        auto input =
            ActionInputAnalogTouchMotion::make(S::PRESSED, 3, c.ppu, c.deadZone, c.invertY, c.invertX);
        // Setting the last position by hand skips the landing step, so updateXYPosition measures a
        // real motion from (100, 100).
        input->lastX = 100;
        input->lastY = 100;
        input->updateXYPosition(c.toX, c.toY);
        EXPECT_DOUBLE_EQ(input->x, c.x);
        EXPECT_DOUBLE_EQ(input->y, c.y);
        // An axis with a non-zero value goes from RELEASED to JUST_PRESSED, and one cut to zero
        // stays RELEASED.
        EXPECT_EQ(input->xMoved->current, c.x != 0 ? S::JUST_PRESSED : S::RELEASED);
        EXPECT_EQ(input->yMoved->current, c.y != 0 ? S::JUST_PRESSED : S::RELEASED);
        // The last position always takes the new point, even when the motion was cut to zero.
        EXPECT_DOUBLE_EQ(input->lastX, c.toX);
        EXPECT_DOUBLE_EQ(input->lastY, c.toY);
    }
}

// The first update after a finger lands only records where it is, so x stays 0 and xMoved stays
// RELEASED.
TEST_F(TouchMotionTest, AFingerLandingIsNeverTakenAsMotion) {
    auto input = ActionInputAnalogTouchMotion::make(S::PRESSED, 3, 5);
    begin(1, 100, 100);
    step();
    input->update();
    EXPECT_DOUBLE_EQ(input->lastX, 100);
    EXPECT_DOUBLE_EQ(input->x, 0);
    EXPECT_EQ(input->xMoved->current, S::RELEASED);

    // From (100, 100) to (120, 90) at 5 pixels a unit: 20 / 5 = 4 on x, -10 / 5 = -2 on y.
    step();
    move(1, 120, 90);
    input->update();
    EXPECT_DOUBLE_EQ(input->x, 4);
    EXPECT_DOUBLE_EQ(input->y, -2);
    EXPECT_EQ(input->xMoved->current, S::JUST_PRESSED);

    // The finger lifts and lands far away: the landing reports nothing.
    end(1);
    for (int i = 0; i < 3; ++i) {
        step();
        input->update();
    }
    ASSERT_TRUE(touches->list.empty());
    EXPECT_DOUBLE_EQ(input->x, 0) << "the lifted finger stood still for its last listed steps";
    EXPECT_EQ(input->xMoved->current, S::RELEASED);
    // The state before the new finger lands, to show that landing changes nothing.
    const int xState = input->xMoved->current;
    // Taken as motion, this landing would jump 380 and 200 pixels from the old finger's last
    // point; it must only become the new last position.
    begin(2, 500, 300);
    step();
    input->update();
    EXPECT_DOUBLE_EQ(input->x, 0);
    EXPECT_DOUBLE_EQ(input->y, 0);
    EXPECT_EQ(input->xMoved->current, xState) << "no state change on the landing step";
    EXPECT_DOUBLE_EQ(input->lastX, 500);
    EXPECT_DOUBLE_EQ(input->lastY, 300);
}

// Update with an empty list leaves the values (2, 0) and states that updateXYPosition set.
TEST_F(TouchMotionTest, WithoutATouchValuesAndStatesStay) {
    auto input = ActionInputAnalogTouchMotion::make(S::PRESSED, 3, 5);
    input->lastX = 100;
    input->lastY = 100;
    input->updateXYPosition(110, 100);
    ASSERT_TRUE(touches->list.empty());
    for (int i = 0; i < 3; ++i) input->update();
    EXPECT_DOUBLE_EQ(input->x, 2);
    EXPECT_DOUBLE_EQ(input->y, 0);
    EXPECT_EQ(input->xMoved->current, S::JUST_PRESSED);
    EXPECT_EQ(input->yMoved->current, S::RELEASED);
}

// Through an analog action: it is triggered only in a step in which the finger moved, and 25
// pixels down at 5 a unit give y = 5.
TEST_F(TouchMotionTest, MovesItsActionBySwipes) {
    auto move_ = OrbActionAnalog::make()->add(ActionInputAnalogTouchMotion::make(S::PRESSED, 3, 5));
    begin(1, 100, 100);
    step();
    move_->update();
    EXPECT_FALSE(move_->triggered) << "landing";
    move(1, 100, 125);
    step();
    move_->update();
    EXPECT_TRUE(move_->triggered);
    EXPECT_DOUBLE_EQ(move_->get_x(), 0);
    EXPECT_DOUBLE_EQ(move_->get_y(), 5);
    step();
    move_->update();
    EXPECT_FALSE(move_->triggered) << "the finger rests";
}

}  // namespace
