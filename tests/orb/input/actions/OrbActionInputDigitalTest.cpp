// Key and mouse-button bindings: which input states fire which trigger.
#include "orb/input/actions/OrbActionInputDigital.h"

#include <gtest/gtest.h>

#include "ActionsFixture.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/input/actions/OrbActionInputDigitalKeyboard.h"
#include "orb/input/actions/OrbActionInputDigitalMouse.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/mouse/OrbMouseButton.h"

namespace {

using namespace orb::input::actions;
using orb::OrbG;
using S = orb::input::OrbInputStatus;

class DigitalInputTest : public actions_test::ActionsGame {};

// For each input state (-1, 0, 1, 2): whether each trigger fires.
struct Row {
    int trigger;
    bool fires[4];
};
// States are JUST_RELEASED -1, RELEASED 0, PRESSED 1 and JUST_PRESSED 2. PRESSED also fires on
// just pressed, RELEASED also fires on just released, and triggers outside -1 to 2 never fire.
const Row rows[] = {
    {S::JUST_PRESSED, {false, false, false, true}},
    {S::PRESSED, {false, false, true, true}},
    {S::RELEASED, {true, true, false, false}},
    {S::JUST_RELEASED, {true, false, false, false}},
    {3, {false, false, false, false}},
    {-2, {false, false, false, false}},
};

TEST_F(DigitalInputTest, KeyAndMouseTriggersByState) {
    auto space = OrbG::keys->find(orb::input::keyboard::OrbKey::SPACE);
    ASSERT_NE(space, nullptr);
    // The button of ID -1 is kept released in every case, so only the state of ID -3, which the
    // mouse binding reads, changes.
    auto left = orb::input::mouse::OrbMouseButton::getByID(-1);
    auto right = orb::input::mouse::OrbMouseButton::getByID(-3);
    auto action = OrbActionDigital::make();
    for (const auto& r : rows) {
        // Each row builds a keyboard and a mouse binding with the same trigger; the keyboard one
        // reads the first active device by default.
        auto key = OrbActionInputDigitalKeyboard::make(orb::input::keyboard::OrbKey::SPACE, r.trigger);
        auto mouse = OrbActionInputDigitalMouse::make(-3, r.trigger);
        EXPECT_EQ(key->device, OrbInputDevice::KEYBOARD);
        EXPECT_EQ(mouse->device, OrbInputDevice::MOUSE);
        EXPECT_EQ(key->deviceID, DEVICE_ID_FIRST_ACTIVE);
        for (int s = -1; s <= 2; ++s) {
            // The states are written directly, with no step, so check reads exactly state s.
            space->current = s;
            right->current = s;
            left->current = S::RELEASED;
            EXPECT_EQ(key->check(*action), r.fires[s + 1]) << "key, trigger " << r.trigger << " state " << s;
            EXPECT_EQ(mouse->check(*action), r.fires[s + 1])
                << "mouse, trigger " << r.trigger << " state " << s;
        }
    }
}

TEST_F(DigitalInputTest, UnknownButtonsAndTheBaseNeverFire) {
    auto action = OrbActionDigital::make();
    for (auto* b :
         {OrbG::mouse->_leftButton.get(), OrbG::mouse->_middleButton.get(), OrbG::mouse->_rightButton.get()})
        b->current = S::RELEASED;
    // IDs 0, -4 and 7 name no button, so no trigger fires for them. Meanwhile -2 with RELEASED
    // fires while all three buttons are released.
    for (int id : {0, -4, 7}) {
        for (int t = -1; t <= 2; ++t) {
            EXPECT_FALSE(OrbActionInputDigitalMouse::make(id, t)->check(*action)) << id << " " << t;
        }
    }
    EXPECT_TRUE(OrbActionInputDigitalMouse::make(-2, S::RELEASED)->check(*action));
    // Neither the digital base nor the root binding fires, even with the RELEASED trigger and
    // after an update.
    auto base = OrbActionInputDigital::make(OrbInputDevice::OTHER, -1, S::RELEASED);
    base->update();
    EXPECT_FALSE(base->check(*action));
    EXPECT_EQ(base->type, OrbInputType::DIGITAL);
    auto root = OrbActionInput::make(OrbInputType::ANALOG, OrbInputDevice::UNKNOWN, 0, S::RELEASED);
    EXPECT_FALSE(root->check(*action));
    // Any key (-2) and no key (-1) go through the keyboard's lists.
    EXPECT_TRUE(OrbActionInputDigitalKeyboard::make(-1, S::PRESSED)->check(*action));
    // With no key down, -1 fires PRESSED and -2 does not. An unknown code fires nothing, not even
    // RELEASED.
    EXPECT_FALSE(OrbActionInputDigitalKeyboard::make(-2, S::PRESSED)->check(*action));
    EXPECT_FALSE(OrbActionInputDigitalKeyboard::make(12345, S::RELEASED)->check(*action)) << "unknown code";
}

TEST_F(DigitalInputTest, AJustReleasedKeyFiresInExactlyOneStep) {
    auto action = OrbActionDigital::make();
    action->addKey(orb::input::keyboard::OrbKey::Z, S::JUST_RELEASED);
    auto pressed = OrbActionDigital::make();
    pressed->addKey(orb::input::keyboard::OrbKey::Z, S::PRESSED);
    int ticks = 100;
    // Each frame steps the game once so the keyboard moves its states, then updates both actions.
    auto frame = [&] {
        step(ticks++);
        action->update();
        pressed->update();
        return std::pair{action->triggered, pressed->triggered};
    };
    stage->dispatchKey(true, 'Z', 'z');
    EXPECT_EQ(frame(), (std::pair{false, true})) << "just pressed counts as pressed";
    EXPECT_EQ(frame(), (std::pair{false, true}));
    stage->dispatchKey(false, 'Z', 'z');
    // The release reads as JUST_RELEASED only in the first frame after it, and as RELEASED from
    // then on.
    EXPECT_EQ(frame(), (std::pair{true, false}));
    EXPECT_EQ(frame(), (std::pair{false, false}));
    EXPECT_EQ(frame(), (std::pair{false, false}));
}

}  // namespace
