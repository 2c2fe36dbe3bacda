// Gamepad bindings: which gamepad they read, ANY and NONE, the d-pad, the
// triggers and sticks, and what happens without a gamepad.
#include "orb/input/actions/OrbActionInputDigitalGamepad.h"

#include <gtest/gtest.h>

#include "ActionsFixture.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/input/actions/OrbActionInputAnalogGamepad.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"

namespace {

using namespace orb::input::actions;
using orb::OrbG;
using stagekit::ui::GameInput;
using C = orb::input::gamepad::OrbGamepadControlId;
using S = orb::input::OrbInputStatus;

class GamepadInputTest : public actions_test::ActionsGame {
protected:
    void SetUp() override {
        ActionsGame::SetUp();
        ASSERT_NE(OrbG::gamepads, nullptr);
    }
    // Adds a gamepad in a slot through the platform's input callbacks, with a fixed name and a
    // device string per slot.
    void connect(int slot) {
        GameInput::deviceAdded(slot, "Xbox 360 Controller", "pad" + std::to_string(slot));
    }
    // Moves one engine control of the gamepad in a slot.
    void set(int slot, int control, double value) {
        // Controls are sent by their raw ID from the pad's mapping, so tests can name them by
        // engine ID. A failed ASSERT_NE returns only from this helper.
        auto pad = OrbG::gamepads->getActiveGamepad(slot);
        ASSERT_NE(pad, nullptr);
        GameInput::controlChanged(slot, pad->mapping->getRawID(control), value);
    }
    // One step: the input managers, then the actions.
    template <class... Actions>
    void frame(const Actions&... actions) {
        // Each step gets a new tick count, and the fold updates the actions in argument order.
        step(++ticks);
        (actions->update(), ...);
    }
    int ticks = 100;
};

TEST_F(GamepadInputTest, TheDefaultChoiceReadsTheFirstPadWithAControlDown) {
    // Two pads and no slot given: the binding reads the first pad with a control down, and reads
    // released when no pad has one.
    connect(0);
    connect(1);
    auto a = OrbActionDigital::make()->addGamepad(C::A, S::PRESSED);
    auto up = OrbActionDigital::make()->addGamepad(C::A, S::JUST_RELEASED);
    frame(a, up);
    EXPECT_FALSE(a->triggered);
    set(1, C::A, 1);  // only the second pad has a control down
    frame(a, up);
    EXPECT_TRUE(a->triggered);
    set(1, C::A, 0);
    frame(a, up);
    EXPECT_FALSE(a->triggered);
    EXPECT_TRUE(up->triggered) << "no pad active: released, once";
    frame(a, up);
    EXPECT_FALSE(up->triggered);
    // The first pad holds B: it is chosen, and its A is up.
    set(0, C::B, 1);
    set(1, C::A, 1);
    // Pad 0 now comes first with B down, so pad 1's held A is not read.
    frame(a, up);
    EXPECT_FALSE(a->triggered);
}

TEST_F(GamepadInputTest, AnExplicitPadRemovedWhilePressedKeepsItsState) {
    connect(0);
    auto jp = OrbActionDigital::make()->addGamepad(C::A, S::JUST_PRESSED, 0);
    set(0, C::A, 1);
    frame(jp);
    EXPECT_TRUE(jp->triggered);
    // With the slot empty the binding keeps its last state, so JUST_PRESSED fires again each
    // frame. Once a pad returns, the new pad's A is up.
    GameInput::deviceRemoved(0);
    ASSERT_EQ(OrbG::gamepads->getActiveGamepad(0), nullptr);
    for (int i = 0; i < 3; ++i) {
        frame(jp);
        EXPECT_TRUE(jp->triggered) << "frozen while the slot is empty, frame " << i;
    }
    connect(0);
    frame(jp);
    EXPECT_FALSE(jp->triggered);
}

TEST_F(GamepadInputTest, AnyReleasedDependsOnTheChoice) {
    connect(0);
    auto explicitPad = OrbActionDigital::make()->addGamepad(C::ANY, S::RELEASED, 0);
    auto byDefault = OrbActionDigital::make()->addGamepad(C::ANY, S::RELEASED);
    // ANY with RELEASED fires on an explicit pad while some button is up, and fires when no pad is
    // chosen. With DEVICE_ID_ALL it fires only while no button is held on any pad.
    auto all = OrbActionDigital::make()->addGamepad(C::ANY, S::RELEASED, DEVICE_ID_ALL);
    // Evaluated before the pad has polled its device: it has no buttons yet.
    game->ticks = ++ticks;
    explicitPad->update();
    byDefault->update();
    all->update();
    EXPECT_FALSE(explicitPad->triggered) << "no released button yet: the binding is down";
    EXPECT_TRUE(byDefault->triggered) << "no pad chosen: released";
    EXPECT_TRUE(all->triggered);
    frame(explicitPad, byDefault, all);
    EXPECT_TRUE(explicitPad->triggered) << "every polled button is up";
    set(0, C::A, 1);
    // With A down on pad 0, the default choice picks pad 0, and its other buttons are still up.
    frame(explicitPad, byDefault, all);
    EXPECT_TRUE(explicitPad->triggered) << "some other button is still up";
    EXPECT_TRUE(byDefault->triggered);
    EXPECT_FALSE(all->triggered) << "a button is held on some pad";
}

TEST_F(GamepadInputTest, NonePressedOnOnePadIsDownWhileButtonsAreHeld) {
    connect(0);
    // NONE with PRESSED fires while no button is just pressed, even with buttons held.
    auto none = OrbActionDigital::make()->addGamepad(C::NONE, S::PRESSED, 0);
    frame(none);
    EXPECT_TRUE(none->triggered);
    set(0, C::A, 1);
    frame(none);
    EXPECT_FALSE(none->triggered) << "A is just pressed";
    frame(none);
    EXPECT_TRUE(none->triggered) << "A is held, but nothing is just pressed";
}

TEST_F(GamepadInputTest, DpadValuesLeftAndUpWin) {
    connect(0);
    // When both directions of an axis are down, left and up win: x -1 and y -1. With left let go,
    // right alone gives x 1.
    auto dpad = OrbActionAnalog::make()->addGamepad(C::DPAD, S::PRESSED);
    set(0, C::DPAD_LEFT, 1);
    set(0, C::DPAD_RIGHT, 1);
    frame(dpad);
    EXPECT_TRUE(dpad->triggered);
    EXPECT_EQ(dpad->get_x(), -1);
    EXPECT_EQ(dpad->get_y(), 0);
    set(0, C::DPAD_LEFT, 0);
    set(0, C::DPAD_UP, 1);
    set(0, C::DPAD_DOWN, 1);
    frame(dpad);
    EXPECT_EQ(dpad->get_x(), 1);
    EXPECT_EQ(dpad->get_y(), -1);
}

TEST_F(GamepadInputTest, TriggersSticksAndPlainButtons) {
    connect(0);
    auto trigger = OrbActionAnalog::make()->addGamepad(C::LEFT_TRIGGER, S::PRESSED);
    auto stick = OrbActionAnalog::make()->addGamepad(C::LEFT_ANALOG_STICK, S::PRESSED);
    auto button = OrbActionAnalog::make()->addGamepad(C::A, S::PRESSED);
    auto buttonStill = OrbActionAnalog::make()->addGamepad(C::A, S::RELEASED);
    set(0, C::LEFT_TRIGGER, 0.1);  // inside the dead zone
    set(0, C::A, 1);
    frame(trigger, stick, button, buttonStill);
    EXPECT_FALSE(trigger->triggered);
    set(0, C::LEFT_TRIGGER, 0.8);
    auto pad = OrbG::gamepads->getActiveGamepad(0);
    GameInput::controlChanged(0, 0, 0.5);  // left stick x and y
    GameInput::controlChanged(0, 1, -0.6);
    frame(trigger, stick, button, buttonStill);
    EXPECT_TRUE(trigger->triggered);
    EXPECT_DOUBLE_EQ(trigger->get_x(), 0.8);
    EXPECT_EQ(trigger->get_y(), 0);
    EXPECT_TRUE(stick->triggered);
    // The stick is compared with the pad's own mapped values, not with the raw 0.5 and -0.6 sent.
    EXPECT_DOUBLE_EQ(stick->get_x(), pad->analog->value->get_LEFT_STICK_X());
    EXPECT_DOUBLE_EQ(stick->get_y(), pad->analog->value->get_LEFT_STICK_Y());
    EXPECT_NE(stick->get_x(), 0);
    // A plain button hands over no values, so an analog binding on it never moves: PRESSED does
    // not fire and RELEASED does.
    EXPECT_FALSE(button->triggered) << "a plain button has no values";
    EXPECT_TRUE(buttonStill->triggered);
}

TEST_F(GamepadInputTest, WithoutAGamepad) {
    // No pad is connected. The bindings use the default choice, slot 3, DEVICE_ID_ALL, and a
    // digital binding on slot -4.
    auto stick = OrbActionAnalog::make()->addGamepad(C::LEFT_ANALOG_STICK, S::PRESSED);
    auto slot = OrbActionAnalog::make()->addGamepad(C::LEFT_ANALOG_STICK, S::PRESSED,
                                                    OrbActionInputAnalog::EITHER, 3);
    auto all = OrbActionAnalog::make()->addGamepad(C::LEFT_ANALOG_STICK, S::PRESSED,
                                                   OrbActionInputAnalog::EITHER, DEVICE_ID_ALL);
    auto below = OrbActionDigital::make()->addGamepad(C::A, S::RELEASED, -4);
    auto values = [](const std::shared_ptr<OrbActionAnalog>& a) {
        return std::static_pointer_cast<OrbActionInputAnalogGamepad>((*a->inputs)[0]);
    };
    // Each analog binding starts with x 0.5 and x moved as pressed, so the frame shows whether it
    // samples again.
    for (auto& a : {stick, slot, all}) {
        values(a)->x = 0.5;
        values(a)->xMoved->press();
    }
    frame(stick, slot, all, below);
    // The default choice and slot 3 sample 0, 0, so x goes to JUST_RELEASED and PRESSED fails.
    // DEVICE_ID_ALL keeps 0.5 and its pressed state.
    EXPECT_FALSE(stick->triggered) << "sampled as 0, 0";
    EXPECT_FALSE(slot->triggered);
    EXPECT_EQ(values(stick)->xMoved->current, S::JUST_RELEASED);
    EXPECT_TRUE(all->triggered) << "DEVICE_ID_ALL never samples";
    EXPECT_EQ(values(all)->x, 0.5);
    EXPECT_TRUE(below->triggered) << "no pad below -2: the binding keeps its first, released state";
}

}  // namespace
