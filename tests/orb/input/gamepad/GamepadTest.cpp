// The gamepad's polling, dead zones, stick emulation and input lists, on a
// platform device whose control values the test sets.
#include "orb/input/gamepad/OrbGamepad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "orb/input/OrbInputStatus.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/gamepad/mappings/XInputMapping.h"
#include "stagekit/ui/GameInput.h"
#include "stagekit/ui/GameInputDevice.h"

namespace {

using namespace orb::input::gamepad;
using orb::input::OrbInputStatus;
using stagekit::ui::GameInput;
using stagekit::ui::GameInputDevice;
using C = OrbGamepadControlId;
using S = OrbInputStatus;

// Fixture with one XInput gamepad built without a manager, whose device is replaced by a fresh
// platform device, so each test drives the pad only through the control values it writes with
// set().
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears devices registered by earlier tests before this test builds its own.
        GameInput::reset();
        device = std::make_shared<GameInputDevice>("pad", "id");
        device->enabled = true;
        pad = OrbGamepad::make(0, nullptr, OrbGamepadModel::XINPUT);
        // Swapping in the fixture's device means update() and the analog readers read the values
        // written by set() instead of any registered device.
        pad->_device = device;
    }
    void TearDown() override { GameInput::reset(); }
    // raw is the control's position on the device, the same number the pad uses for its buttons.
    void set(int raw, double value) { device->getControlAt(raw)->value = value; }
    // getButton creates a missing button, so this never returns a status for a null button.
    int state(int raw) { return pad->getButton(raw)->current; }
    std::shared_ptr<GameInputDevice> device;
    std::shared_ptr<OrbGamepad> pad;
};

// The XInput dead zone here is 0.15, and the comparison is strict in both directions: above it
// presses, below it releases, exactly on it the previous state just advances.
TEST_F(GamepadTest, AValueExactlyAtTheDeadZoneKeepsTheState) {
    // Small enough to stay next to 0.15 yet large enough that 0.15 ± eps are distinct doubles.
    const double eps = 1e-9;
    set(6, 0.15 + eps);
    pad->update();
    EXPECT_EQ(state(6), S::JUST_PRESSED);
    set(6, 0.15);
    pad->update();
    EXPECT_EQ(state(6), S::PRESSED) << "at the dead zone: neither pressed nor released";
    set(6, 0.15 - eps);
    pad->update();
    EXPECT_EQ(state(6), S::JUST_RELEASED);
    // The raw value is stored even when it is inside the dead zone.
    EXPECT_DOUBLE_EQ(pad->getButton(6)->value, 0.15 - eps);
}

// With globalDeadZone set, 0.5 replaces the pad's own 0.15 for the trigger button, the trigger
// axis and both stick dead-zone modes, and clearing the optional restores 0.15.
TEST_F(GamepadTest, TheGlobalDeadZoneReplacesTheOwnOneEverywhere) {
    // The manager needs a registered device at index 0 for createByID; its device is then swapped
    // for the fixture's.
    GameInput::deviceAdded(0, "Xbox 360 Controller", "a");
    auto manager = OrbGamepadManager::make();
    auto g = manager->createByID(0);
    g->_device = device;
    manager->globalDeadZone = 0.5;
    EXPECT_DOUBLE_EQ(g->get_deadZone(), 0.5);
    set(4, 0.4);  // left trigger
    set(0, 0.4);
    set(1, 0.1);
    g->update();
    EXPECT_FALSE(g->getButton(4)->get_pressed());
    EXPECT_EQ(g->getAxis(C::LEFT_TRIGGER), 0);
    EXPECT_EQ(g->analog->value->get_LEFT_STICK_X(), 0);
    g->deadZoneMode = OrbGamepadDeadZoneMode::CIRCULAR;
    // No update is needed: the analog value applies the current mode when read. The length is
    // sqrt(0.4² + 0.1²) = sqrt(0.17) ≈ 0.412, still below 0.5.
    EXPECT_EQ(g->analog->value->get_LEFT_STICK_X(), 0) << "length 0.41 is inside 0.5";
    manager->globalDeadZone.reset();
    // Back to 0.15, and 0.4 passes unchanged, with no rescaling of the part above the dead zone.
    EXPECT_DOUBLE_EQ(g->analog->value->get_LEFT_STICK_X(), 0.4);
    manager->destroy();
}

// Circular tests the stick's length against 0.15 and keeps or zeroes both axes together;
// independent tests each axis alone. For 0.12,0.12 the length ≈ 0.17 passes, while each axis alone
// fails; for 0.16,0.05 only y fails independently.
TEST_F(GamepadTest, CircularAndIndependentDeadZones) {
    struct Case {
        double x, y, circX, circY, indX, indY;
    } cases[] = {
        {0.1, 0.1, 0, 0, 0, 0},
        {0.12, 0.12, 0.12, 0.12, 0, 0},
        {0.16, 0.05, 0.16, 0.05, 0.16, 0},
        {-0.2, 0.0, -0.2, 0, -0.2, 0},
    };
    for (const auto& c : cases) {
        set(0, c.x);
        set(1, c.y);
        // Values are read without update(), straight from the device through the chosen mode.
        pad->deadZoneMode = OrbGamepadDeadZoneMode::CIRCULAR;
        EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_X(), c.circX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_Y(), c.circY) << c.x << "," << c.y;
        pad->deadZoneMode = OrbGamepadDeadZoneMode::INDEPENDENT_AXES;
        EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_X(), c.indX) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_Y(), c.indY) << c.x << "," << c.y;
    }
}

// Each step's expected states: -1 means the direction button has not been made yet. The press
// threshold lies between 0.5 and 0.6, since 0.5 releases right and 0.6 presses it again.
TEST_F(GamepadTest, StickDirectionsCrossTheirThreshold) {
    // XInput's left stick: x is raw 0, right is 24 and left 23.
    struct Step {
        double value;
        int right, left;  // states after the step's update
    } steps[] = {
        {0.3, -1, -1},
        {0.7, S::JUST_PRESSED, -1},
        {0.9, S::PRESSED, -1},
        {-0.8, S::JUST_RELEASED, S::JUST_PRESSED},
        {0.5, S::RELEASED, S::JUST_RELEASED},
        {0.6, S::JUST_PRESSED, S::RELEASED},
    };
    for (const auto& s : steps) {
        set(0, s.value);
        pad->update();
        // Reads the buttons vector directly, because getButton would create a missing button and
        // hide the -1 case.
        auto b = [&](int raw) {
            return raw < static_cast<int>(pad->buttons.size()) && pad->buttons[static_cast<std::size_t>(raw)]
                       ? pad->buttons[static_cast<std::size_t>(raw)]->current
                       : -1;
        };
        EXPECT_EQ(b(24), s.right) << "value " << s.value;
        EXPECT_EQ(b(23), s.left) << "value " << s.value;
    }
    // The control id LEFT_STICK_RIGHT resolves to the raw 24 button checked above.
    EXPECT_TRUE(pad->checkStatus(C::LEFT_STICK_RIGHT, S::JUST_PRESSED));
}

TEST_F(GamepadTest, AFlippedAxisPressesTheOppositeDirection) {
    // set_model changes only the model used for mapping; detectedModel keeps the model the pad was
    // made with.
    pad->set_model(OrbGamepadModel::PSVITA);  // raw 1 and 3 are flipped
    set(1, 0.8);
    pad->update();
    // Raw 0.8 on a flipped axis reads as -0.8, so up is pressed rather than down.
    EXPECT_DOUBLE_EQ(pad->getAxisValue(1), -0.8);
    EXPECT_TRUE(pad->checkStatus(C::LEFT_STICK_UP, S::JUST_PRESSED));
    EXPECT_FALSE(pad->checkStatus(C::LEFT_STICK_DOWN, S::PRESSED));
    EXPECT_EQ(pad->detectedModel, OrbGamepadModel::XINPUT);
    EXPECT_EQ(pad->model, OrbGamepadModel::PSVITA);
}

// A model whose left stick never emulates buttons.
struct AnalogOnlyMapping : mappings::XInputMapping {
    ORB_CLASS(AnalogOnlyMapping, mappings::XInputMapping)
    void initValues() override {
        OrbGamepadStickSettings s;
        s.up = 21;
        s.down = 22;
        s.left = 23;
        s.right = 24;
        s.mode = OrbAnalogToDigitalMode::ONLY_ANALOG;
        leftStick = std::make_shared<OrbGamepadAnalogStick>(0, 1, s);
    }
};

TEST_F(GamepadTest, AnAnalogOnlyStickMakesNoDirectionButtons) {
    pad->mapping = AnalogOnlyMapping::make();
    set(0, 0.9);
    pad->update();
    // 0.9 is far past any threshold, yet no direction button is created.
    EXPECT_EQ(pad->buttons.size(), 21u) << "no virtual buttons past the controls";
    EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_X(), 0.9);
}

// Without a device, update() neither reads values nor advances states, so a press stays
// JUST_PRESSED instead of becoming PRESSED.
TEST_F(GamepadTest, WithoutADeviceNothingChanges) {
    pad->getButton(6)->press();
    pad->_device = nullptr;
    pad->update();
    EXPECT_EQ(pad->getButton(6)->current, S::JUST_PRESSED);
    EXPECT_EQ(pad->getAxisValue(0), 0);
}

// getButton grows the vector up to the requested id, leaving null slots below it; -1 yields null,
// while -7 yields a button that is not stored.
TEST_F(GamepadTest, ButtonsAreMadeWhereTheirIdPoints) {
    EXPECT_EQ(pad->getButton(-1), nullptr);
    auto b = pad->getButton(5);
    ASSERT_EQ(pad->buttons.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pad->buttons[static_cast<std::size_t>(i)], nullptr);
    EXPECT_EQ(pad->getButton(5), b);
    EXPECT_NE(pad->getButton(-7), nullptr);
    EXPECT_EQ(pad->buttons.size(), 6u) << "a negative id is never stored";
    EXPECT_FALSE(pad->anyButton());
    b->press();
    EXPECT_TRUE(pad->anyButton());
    EXPECT_TRUE(pad->anyInput());
}

// Null and empty lists match nothing; a list holding NONE matches while no button is pressed;
// other ids match if any listed button has the state.
TEST_F(GamepadTest, StatusOfIdLists) {
    const std::vector<int> none{C::NONE}, empty{}, ab{C::B, C::A};
    EXPECT_FALSE(pad->checkButtonArrayState(nullptr, S::PRESSED));
    EXPECT_FALSE(pad->checkButtonArrayState(&empty, S::PRESSED));
    EXPECT_TRUE(pad->checkButtonArrayState(&none, S::PRESSED));
    EXPECT_FALSE(pad->checkButtonArrayState(&ab, S::RELEASED)) << "never polled: in no state";
    set(6, 1);
    pad->update();
    EXPECT_TRUE(pad->checkButtonArrayState(&ab, S::JUST_PRESSED));
    EXPECT_FALSE(pad->checkButtonArrayState(&none, S::PRESSED));
    // Pressing A makes NONE's own state change, so it reads as just released.
    EXPECT_TRUE(pad->checkButtonArrayState(&none, S::JUST_RELEASED));
}

// reset() returns every status to RELEASED but leaves raw values alone; destroy() also
// disconnects, empties the buttons and detaches the manager.
TEST_F(GamepadTest, ResetAndDestroy) {
    set(6, 1);
    pad->update();
    pad->reset();
    EXPECT_EQ(pad->getButton(6)->current, S::RELEASED);
    EXPECT_DOUBLE_EQ(pad->getButton(6)->value, 1) << "values survive a reset";
    pad->destroy();
    EXPECT_FALSE(pad->connected);
    EXPECT_TRUE(pad->buttons.empty());
    EXPECT_EQ(pad->manager, nullptr);
}

// Before the first update nothing is in any state, so even released is false; one update later the
// untouched controls count as released.
TEST_F(GamepadTest, ButtonListsFollowTheSteps) {
    auto& p = *pad;
    EXPECT_FALSE(p.pressed->get_ANY());
    EXPECT_FALSE(p.released->get_ANY()) << "nothing polled yet";
    set(6, 1);
    p.update();
    EXPECT_TRUE(p.justPressed->get_ANY());
    EXPECT_TRUE(p.pressed->get_ANY());
    EXPECT_TRUE(p.released->get_ANY()) << "the other controls are up";
    p.update();
    EXPECT_FALSE(p.justPressed->get_ANY());
    EXPECT_TRUE(p.pressed->get_ANY());
    set(6, 0);
    p.update();
    EXPECT_TRUE(p.justReleased->get_ANY());
    EXPECT_FALSE(p.pressed->get_ANY());
}

// Per-axis flags change on every threshold crossing, while the stick-wide flags change only when
// the whole stick leaves or returns to rest.
TEST_F(GamepadTest, StickStateLists) {
    auto& moved = *pad->analog->justMoved;
    auto& back = *pad->analog->justReleased;
    set(0, 0.6);
    pad->update();
    EXPECT_TRUE(moved.get_LEFT_STICK_X());
    EXPECT_FALSE(moved.get_LEFT_STICK_Y());
    EXPECT_TRUE(moved.get_LEFT_STICK());
    set(0, 0);
    set(1, 0.6);
    pad->update();
    set(0, 0.6);
    pad->update();
    EXPECT_TRUE(moved.get_LEFT_STICK_X());
    // x moved while y was already away from rest, so the stick as a whole did not just move.
    EXPECT_FALSE(moved.get_LEFT_STICK()) << "y was already held";
    set(0, 0);
    set(1, 0);
    pad->update();
    EXPECT_TRUE(back.get_LEFT_STICK());
    // Ids without an axis, and raw ids out of range in either direction, give false or 0 instead
    // of failing.
    EXPECT_FALSE(moved.checkX(C::DPAD));
    EXPECT_FALSE(moved.checkXY(C::A));
    EXPECT_FALSE(moved.checkRaw(-3, S::RELEASED));
    EXPECT_FALSE(moved.checkRaw(500, S::RELEASED));
    EXPECT_EQ(pad->analog->value->getXAxis(C::A), 0);
}

// Pointer and motion values read through the current model and attachment, so switching model
// redirects raw 2 without an update.
TEST_F(GamepadTest, PointerAndMotionNeedTheirSupport) {
    // Mayflash with a nunchuk: POINTER_X is raw 2, and the model has a pointer.
    pad->attachment = OrbGamepadAttachment::WII_NUNCHUCK;
    pad->set_model(OrbGamepadModel::MAYFLASH_WII_REMOTE);
    set(2, 0.7);
    EXPECT_DOUBLE_EQ(pad->pointer->get_X(), 0.7);
    EXPECT_EQ(pad->motion->get_TILT_PITCH(), 0);
    pad->set_model(OrbGamepadModel::XINPUT);
    EXPECT_EQ(pad->pointer->get_X(), 0);
    EXPECT_EQ(pad->analog->value->get_POINTER_X(), 0) << "XInput maps no pointer";
    pad->set_model(OrbGamepadModel::WII_REMOTE);  // raw 2 is TILT_ROLL with a nunchuk
    EXPECT_TRUE(pad->motion->get_isSupported());
    EXPECT_DOUBLE_EQ(pad->motion->get_TILT_ROLL(), 0.7);
    EXPECT_EQ(pad->pointer->get_X(), 0);
}

// ---- The manager

class GamepadManagerTest : public ::testing::Test {
protected:
    void SetUp() override { GameInput::reset(); }
    // Only destroys a manager when the test made one.
    void TearDown() override {
        if (manager) manager->destroy();
        GameInput::reset();
    }
    std::shared_ptr<OrbGamepadManager> manager;
};

// Name-to-model detection; some near-identical names map to different models, and both an empty
// name and no name give UNKNOWN.
TEST_F(GamepadManagerTest, ModelsFromDeviceNames) {
    struct Case {
        const char* name;
        OrbGamepadModel model;
    } cases[] = {
        {"Xbox 360 Controller", OrbGamepadModel::XINPUT},
        {"Wireless Controller", OrbGamepadModel::PS4},
        {"PS4 Controller", OrbGamepadModel::PS4},
        {"Joy-Con (L)", OrbGamepadModel::SWITCH_JOYCON_LEFT},
        {"Joy-Con (R)", OrbGamepadModel::SWITCH_JOYCON_RIGHT},
        {"Joy-Con L+R", OrbGamepadModel::SWITCH_PRO},
        {"Nintendo Switch Pro Controller", OrbGamepadModel::SWITCH_PRO},
        {"Nintendo RVL-CNT-01-TR", OrbGamepadModel::WII_REMOTE},
        {"Nintendo RVL-CNT-01", OrbGamepadModel::WII_REMOTE},
        {"Mayflash Wiimote PC Adapter", OrbGamepadModel::MAYFLASH_WII_REMOTE},
        {"Logitech Dual Action", OrbGamepadModel::LOGITECH},
        {"OUYA Game Controller", OrbGamepadModel::OUYA},
        {"XInput Controller", OrbGamepadModel::XINPUT},
        {"Xbox One Controller", OrbGamepadModel::UNKNOWN},
        {"Xbox 360 Wireless Controller", OrbGamepadModel::PS4},
        {"MFi Gamepad", OrbGamepadModel::MFI},
        {"", OrbGamepadModel::UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrbGamepadManager::getModelFromDeviceName(c.name), c.model) << c.name;
    EXPECT_EQ(OrbGamepadManager::getModelFromDeviceName(std::nullopt), OrbGamepadModel::UNKNOWN);
}

// Devices added after the manager exists become gamepads in their index's slot and fire
// deviceConnected; removal fires deviceDisconnected before the pad is marked disconnected.
TEST_F(GamepadManagerTest, ConnectionBookkeeping) {
    manager = OrbGamepadManager::make();
    std::vector<std::shared_ptr<OrbGamepad>> connected, disconnected;
    std::vector<bool> connectedDuringDispatch;
    // Local listeners capture locals by reference, so they are removed from both signals before
    // the test returns.
    OrbGamepadManager::GamepadSignal::Listener onConnect(
        [&](std::shared_ptr<OrbGamepad> g) { connected.push_back(g); });
    OrbGamepadManager::GamepadSignal::Listener onDisconnect([&](std::shared_ptr<OrbGamepad> g) {
        disconnected.push_back(g);
        connectedDuringDispatch.push_back(g->connected);
    });
    manager->deviceConnected->add(onConnect);
    manager->deviceDisconnected->add(onDisconnect);

    GameInput::deviceAdded(0, "Xbox 360 Controller", "a");
    GameInput::deviceAdded(1, "Wireless Controller", "b");
    ASSERT_EQ(manager->get_numActiveGamepads(), 2);
    auto a = manager->getActiveGamepad(0), b = manager->getActiveGamepad(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->model, OrbGamepadModel::XINPUT);
    EXPECT_EQ(b->model, OrbGamepadModel::PS4);
    EXPECT_EQ(manager->firstActive, a);
    EXPECT_EQ(manager->lastActive, b);
    EXPECT_EQ(connected.size(), 2u);

    GameInput::deviceRemoved(0);
    // firstActive is cleared, while lastActive still points at the remaining pad.
    EXPECT_EQ(manager->firstActive, nullptr) << "not moved to another gamepad";
    EXPECT_EQ(manager->lastActive, b);
    EXPECT_EQ(manager->getActiveGamepad(0), nullptr);
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], a);
    EXPECT_TRUE(connectedDuringDispatch[0]) << "intact while announced";
    EXPECT_FALSE(a->connected);
    EXPECT_EQ(manager->get_numActiveGamepads(), 1);

    GameInput::deviceAdded(0, "Joy-Con (L)", "c");
    auto c = manager->getActiveGamepad(0);
    ASSERT_NE(c, nullptr);
    // A device reusing index 0 gets a new gamepad object with id 0, which becomes firstActive.
    EXPECT_NE(c, a);
    EXPECT_EQ(c->id, 0);
    EXPECT_EQ(c->model, OrbGamepadModel::SWITCH_JOYCON_LEFT);
    EXPECT_EQ(manager->firstActive, c);

    // Adding a known device again keeps its gamepad and announces it again.
    manager->addGamepad(GameInput::getDeviceAt(1));
    EXPECT_EQ(manager->getActiveGamepad(1), b);
    // Two initial pads, the Joy-Con, and the repeated add of device 1 give four announcements.
    EXPECT_EQ(connected.size(), 4u);
    manager->deviceConnected->remove(onConnect);
    manager->deviceDisconnected->remove(onDisconnect);
}

TEST_F(GamepadManagerTest, RemovingTheOnlyPadClearsBothMarkers) {
    manager = OrbGamepadManager::make();
    auto g = manager->createByID(3);
    // createByID(3) grows the slot vector to four, with only slot 3 active.
    EXPECT_EQ(manager->_gamepads.size(), 4u);
    EXPECT_EQ(manager->getActiveGamepad(0), g);
    EXPECT_EQ(manager->get_numActiveGamepads(), 1);
    manager->removeByID(3);
    EXPECT_EQ(manager->firstActive, nullptr);
    EXPECT_EQ(manager->lastActive, nullptr);
    EXPECT_EQ(manager->get_numActiveGamepads(), 0);
    // An id with no slot is ignored.
    manager->removeByID(42);  // harmless
}

// A manager made after devices exist picks them up; getFirstActiveGamepad stays null until some
// pad has input.
TEST_F(GamepadManagerTest, QueriesAcrossPads) {
    GameInput::deviceAdded(0, "Xbox 360 Controller", "a");
    GameInput::deviceAdded(1, "Xbox 360 Controller", "b");
    manager = OrbGamepadManager::make();
    ASSERT_EQ(manager->get_numActiveGamepads(), 2);
    manager->update();
    EXPECT_EQ(manager->getFirstActiveGamepad(), nullptr);
    EXPECT_EQ(manager->getFirstActiveGamepadID(), -1);
    GameInput::controlChanged(1, 6, 1);  // A on the second pad
    manager->update();
    EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
    EXPECT_TRUE(manager->anyHasState(C::A, S::JUST_PRESSED));
    // NONE is satisfied by the first pad, which has nothing pressed.
    EXPECT_TRUE(manager->anyHasState(C::NONE, S::PRESSED)) << "the first pad has nothing pressed";
    EXPECT_TRUE(manager->anyHasState(C::ANY, S::PRESSED));
    manager->onFocus();
    // Regaining focus keeps the current states.
    EXPECT_TRUE(manager->anyHasState(C::A, S::JUST_PRESSED));
    manager->onFocusLost();
    // Losing focus resets every pad, so A no longer reads as pressed.
    EXPECT_FALSE(manager->anyHasState(C::A, S::PRESSED));
}

}  // namespace
