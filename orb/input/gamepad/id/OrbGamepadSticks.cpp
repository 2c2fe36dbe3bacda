// The stick descriptors of every controller model, one row each: the x and
// y axes and the four raw ids the gamepad presses when the stick crosses its
// threshold (up, down, left, right). Only the Wii remotes' own d-pads give a
// threshold and mode; the others keep the descriptor's defaults.
#include "orb/input/gamepad/id/LogitechID.h"
#include "orb/input/gamepad/id/MFiID.h"
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"
#include "orb/input/gamepad/id/OUYAID.h"
#include "orb/input/gamepad/id/PS4ID.h"
#include "orb/input/gamepad/id/PSVitaID.h"
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"
#include "orb/input/gamepad/id/SwitchJoyconRightID.h"
#include "orb/input/gamepad/id/SwitchProID.h"
#include "orb/input/gamepad/id/WiiRemoteID.h"
#include "orb/input/gamepad/id/XInputID.h"

namespace orb::input::gamepad::id {

namespace {

using Stick = std::shared_ptr<const OrbGamepadAnalogStick>;

Stick stick(int x, int y, int up, int down, int left, int right) {
    return std::make_shared<const OrbGamepadAnalogStick>(
        x, y, OrbGamepadStickSettings{up, down, left, right, std::nullopt, std::nullopt});
}

// A Wii remote's d-pad, read from two axes and turned into four buttons only.
Stick remoteDpad(int x, int y, int up, int down, int left, int right) {
    return std::make_shared<const OrbGamepadAnalogStick>(
        x, y, OrbGamepadStickSettings{up, down, left, right, 0.5, OrbAnalogToDigitalMode::ONLY_DIGITAL});
}

}  // namespace

const Stick XInputID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
const Stick XInputID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
const Stick PS4ID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick PS4ID::RIGHT_ANALOG_STICK = stick(2, 3, 26, 27, 28, 29);
const Stick PSVitaID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
const Stick PSVitaID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
const Stick LogitechID::LEFT_ANALOG_STICK = stick(0, 1, 24, 25, 26, 27);
const Stick LogitechID::RIGHT_ANALOG_STICK = stick(2, 3, 28, 29, 30, 31);
const Stick MFiID::LEFT_ANALOG_STICK = stick(0, 1, 21, 22, 23, 24);
const Stick MFiID::RIGHT_ANALOG_STICK = stick(2, 3, 25, 26, 27, 28);
const Stick OUYAID::LEFT_ANALOG_STICK = stick(0, 1, 23, 24, 25, 26);
const Stick OUYAID::RIGHT_ANALOG_STICK = stick(2, 3, 27, 28, 29, 30);
const Stick SwitchProID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick SwitchProID::RIGHT_ANALOG_STICK = stick(2, 3, 26, 27, 28, 29);
const Stick SwitchJoyconLeftID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick SwitchJoyconRightID::LEFT_ANALOG_STICK = stick(0, 1, 22, 23, 24, 25);
const Stick WiiRemoteID::REMOTE_DPAD = remoteDpad(0, 1, 22, 23, 24, 25);
const Stick WiiRemoteID::LEFT_ANALOG_STICK = stick(0, 1, 28, 29, 30, 31);
const Stick WiiRemoteID::RIGHT_ANALOG_STICK = stick(2, 3, 32, 33, 34, 35);
const Stick MayflashWiiRemoteID::REMOTE_DPAD = remoteDpad(0, 1, 22, 23, 24, 25);
const Stick MayflashWiiRemoteID::LEFT_ANALOG_STICK = stick(0, 1, 26, 27, 28, 29);
const Stick MayflashWiiRemoteID::RIGHT_ANALOG_STICK = stick(2, 3, 30, 31, 32, 33);

}  // namespace orb::input::gamepad::id
