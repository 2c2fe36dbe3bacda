/*
 * Defines the Logitech model's two stick descriptors: the left stick on axes 0 and 1 emulates raw
 * ids 24 to 27 (up, down, left, right), and the right stick on axes 2 and 3 emulates 28 to 31,
 * both with the default threshold and mode.
 */
#include "orb/input/gamepad/id/LogitechID.h"

namespace orb::input::gamepad::id {

const std::shared_ptr<const OrbGamepadAnalogStick> LogitechID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{24, 25, 26, 27, std::nullopt, std::nullopt});
const std::shared_ptr<const OrbGamepadAnalogStick> LogitechID::RIGHT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        2, 3, OrbGamepadStickSettings{28, 29, 30, 31, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
