// The digital touch binding against every trigger, over the touch list's
// states: none, just pressed, held, just lifted, and fingers in mixed states.
#include "game/input/ActionInputDigitalTouch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TouchFixture.h"
#include "orb/input/actions/OrbActionDigital.h"

namespace {

using game::input::ActionInputDigitalTouch;
using orb::input::actions::OrbActionDigital;
using orb::input::actions::OrbInputDevice;
using S = orb::input::OrbInputStatus;

// The fixture drives a touch list shared with the binding: begin, move and end change a finger,
// and step advances every listed finger's state by one frame.
class DigitalTouchTest : public TouchFixture {
protected:
    // The answers for the triggers -1, 0, 1, 2 and one that is none of them.
    std::vector<bool> answers() {
        std::vector<bool> out;
        // The action passed to check plays no part here; each answer depends only on the trigger
        // and the current touch list.
        auto action = OrbActionDigital::make();
        // Five answers in this order; 5 is no state, so it never matches any finger.
        for (int trigger : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED, 5})
            out.push_back(ActionInputDigitalTouch::make(trigger)->check(*action));
        return out;
    }
};

TEST_F(DigitalTouchTest, ATouchBindingOfTheOtherDevice) {
    auto input = ActionInputDigitalTouch::make(S::PRESSED);
    EXPECT_EQ(input->device, OrbInputDevice::OTHER);
    EXPECT_EQ(input->inputID, -1);
    EXPECT_EQ(input->trigger, S::PRESSED);
    EXPECT_EQ(input->deviceID, orb::input::actions::DEVICE_ID_FIRST_ACTIVE);
}

// With no finger listed only RELEASED is true; a null touch manager gives the same answers.
TEST_F(DigitalTouchTest, WithoutATouchOnlyReleasedHolds) {
    EXPECT_EQ(answers(), (std::vector<bool>{false, true, false, false, false}));
    orb::OrbG::touches = nullptr;
    EXPECT_EQ(answers(), (std::vector<bool>{false, true, false, false, false})) << "no touch manager at all";
}

// Shown below: PRESSED holds for a finger that is held or just pressed, JUST_PRESSED and
// JUST_RELEASED for a finger in exactly that state, and RELEASED for a finger already released or
// for an empty list, not for one just lifted.
TEST_F(DigitalTouchTest, EachTriggerOverTheFingersStates) {
    //                                   -1     0      1      2      5
    begin(1, 10, 10);
    step();
    ASSERT_EQ(stateOf(1), S::JUST_PRESSED);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, true, true, false})) << "just pressed";
    step();
    ASSERT_EQ(stateOf(1), S::PRESSED);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, true, false, false})) << "held";
    begin(2, 20, 20);
    step();
    ASSERT_EQ(stateOf(2), S::JUST_PRESSED);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, true, true, false}))
        << "one held, one just pressed";
    end(1);
    step();
    ASSERT_EQ(stateOf(1), S::JUST_RELEASED);
    ASSERT_EQ(stateOf(2), S::PRESSED);
    EXPECT_EQ(answers(), (std::vector<bool>{true, false, true, false, false})) << "one lifted, one held";
    end(2);
    step();
    ASSERT_EQ(stateOf(1), S::RELEASED);
    ASSERT_EQ(stateOf(2), S::JUST_RELEASED);
    EXPECT_EQ(answers(), (std::vector<bool>{true, true, false, false, false})) << "lifted: not pressed";
    // Two more steps take both released fingers out of the list.
    step();
    step();
    ASSERT_TRUE(touches->list.empty());
    EXPECT_EQ(answers(), (std::vector<bool>{false, true, false, false, false}));
}

// The action fires in each step a finger is just pressed or held, and not in the step it is
// lifted.
TEST_F(DigitalTouchTest, FiresItsActionWhileAFingerIsDown) {
    auto shoot = OrbActionDigital::make()->add(ActionInputDigitalTouch::make(S::PRESSED));
    shoot->update();
    EXPECT_FALSE(shoot->triggered);
    begin(1, 10, 10);
    step();
    shoot->update();
    EXPECT_TRUE(shoot->triggered);
    end(1);
    step();
    shoot->update();
    EXPECT_FALSE(shoot->triggered);
}

// containsMatch stops at the first element the test accepts: 1 is odd, 4 is even, so the test runs
// twice; no match or an empty list gives false.
TEST(ContainsMatchTest, StopsAtTheFirstMatch) {
    const std::vector<int> list{1, 4, 6, 8};
    int asked = 0;
    EXPECT_TRUE(ActionInputDigitalTouch::containsMatch(list, [&](int v) {
        ++asked;
        return v % 2 == 0;
    }));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(ActionInputDigitalTouch::containsMatch(list, [](int v) { return v > 8; }));
    EXPECT_FALSE(ActionInputDigitalTouch::containsMatch(std::vector<int>{}, [](int) { return true; }));
}

}  // namespace
