/*
 * Defines the Mayflash Wii remote's three stick descriptors. The d-pad reads the same axes 0 and 1
 * as the left stick but emulates only buttons 22 to 25, with threshold 0.5 and the ONLY_DIGITAL
 * mode. The left stick emulates 26 to 29 and the right stick, on axes 2 and 3, emulates 30 to 33.
 */
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"

namespace orb::input::gamepad::id {

const std::shared_ptr<const OrbGamepadAnalogStick> MayflashWiiRemoteID::REMOTE_DPAD =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{22, 23, 24, 25, 0.5, OrbAnalogToDigitalMode::ONLY_DIGITAL});
const std::shared_ptr<const OrbGamepadAnalogStick> MayflashWiiRemoteID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{26, 27, 28, 29, std::nullopt, std::nullopt});
const std::shared_ptr<const OrbGamepadAnalogStick> MayflashWiiRemoteID::RIGHT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        2, 3, OrbGamepadStickSettings{30, 31, 32, 33, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
