/*
 * Tests the device list that GameInput keeps behind static calls, which is why SetUp and TearDown
 * both reset it. deviceAdded fills a numbered slot, deviceRemoved empties that slot and sends a
 * removal event, and controlChanged updates one control of a slot's device. Listeners on a
 * GameInput instance receive the added and removed events for devices in that shared list.
 */
#include "stagekit/ui/GameInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "stagekit/events/GameInputEvent.h"

namespace {

using stagekit::events::Event;
using stagekit::events::GameInputEvent;
using stagekit::ui::GameInput;
using stagekit::ui::GameInputDevice;

class GameInputTest : public ::testing::Test {
protected:
    void SetUp() override { GameInput::reset(); }
    void TearDown() override { GameInput::reset(); }
};

TEST_F(GameInputTest, RemovalKeepsLaterSlotsAndSendsTheSameDevice) {
    auto input = GameInput::create();
    std::vector<std::pair<std::string, std::shared_ptr<GameInputDevice>>> seen;
    // Each listener records the event type and its device, so after two additions and one removal
    // seen holds three entries, with the removal third.
    input->addEventListener(GameInputEvent::DEVICE_ADDED, [&](Event& e) {
        seen.emplace_back(e.type, static_cast<GameInputEvent&>(e).device);
    });
    input->addEventListener(GameInputEvent::DEVICE_REMOVED, [&](Event& e) {
        // The device is still in its slot while its removal is announced.
        EXPECT_EQ(GameInput::getDeviceAt(0), static_cast<GameInputEvent&>(e).device);
        seen.emplace_back(e.type, static_cast<GameInputEvent&>(e).device);
    });

    GameInput::deviceAdded(0, "Xbox 360 Controller", "guid-a");
    GameInput::deviceAdded(1, "PS4 Controller", "guid-b");
    auto first = GameInput::getDeviceAt(0);
    auto second = GameInput::getDeviceAt(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name, "Xbox 360 Controller");

    // Removing slot 0 leaves an empty slot. The count stays at 2 and the device in slot 1 keeps
    // its index.
    GameInput::deviceRemoved(0);
    EXPECT_EQ(GameInput::get_numDevices(), 2) << "an empty slot is still counted";
    EXPECT_EQ(GameInput::getDeviceAt(0), nullptr);
    EXPECT_EQ(GameInput::getDeviceAt(1), second) << "a removal does not shift later devices";
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].first, "deviceRemoved");
    EXPECT_EQ(seen[2].second, first);
    // Indices below zero or past the last slot give null rather than failing.
    EXPECT_EQ(GameInput::getDeviceAt(-1), nullptr);
    EXPECT_EQ(GameInput::getDeviceAt(7), nullptr);
}

TEST_F(GameInputTest, ControlsInOrderWithExtraButtonsOnFirstPress) {
    GameInput::deviceAdded(0, "pad", "id");
    auto d = GameInput::getDeviceAt(0);
    ASSERT_TRUE(d);
    // A new device starts with 21 standard controls. Control 0 ranges down to -1 and control 5
    // starts at 0.
    EXPECT_EQ(d->get_numControls(), 21);
    EXPECT_DOUBLE_EQ(d->getControlAt(4)->value, 0) << "a trigger at rest reads 0";
    EXPECT_DOUBLE_EQ(d->getControlAt(0)->minValue, -1);
    EXPECT_DOUBLE_EQ(d->getControlAt(5)->minValue, 0);

    // Controls inside the standard range are addressed directly by their number.
    GameInput::controlChanged(0, 1, -0.5);
    GameInput::controlChanged(0, 6, 1);
    EXPECT_DOUBLE_EQ(d->getControlAt(1)->value, -0.5);
    EXPECT_DOUBLE_EQ(d->getControlAt(6)->value, 1);

    // Buttons past the standard ones join in the order of their first press;
    // a release before any press adds nothing.
    GameInput::controlChanged(0, 23, 0);
    EXPECT_EQ(d->get_numControls(), 21);
    // Control 23's release above added nothing. Control 24 is pressed first, then control 21, so
    // 24 takes list position 21 and 21 takes position 22. Releasing 24 then sets position 21 to 0
    // while position 22 stays 1, and position 23 does not exist.
    GameInput::controlChanged(0, 24, 1);
    GameInput::controlChanged(0, 21, 1);
    ASSERT_EQ(d->get_numControls(), 23);
    GameInput::controlChanged(0, 24, 0);
    EXPECT_DOUBLE_EQ(d->getControlAt(21)->value, 0);
    EXPECT_DOUBLE_EQ(d->getControlAt(22)->value, 1);
    EXPECT_EQ(d->getControlAt(23), nullptr);
    // Each control points back to the device that owns it.
    EXPECT_EQ(d->getControlAt(21)->device, d.get());
}

}  // namespace
