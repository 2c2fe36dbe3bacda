/*
 * Defines the OUYA model's two stick descriptors: the left stick on axes 0 and 1 emulates raw ids
 * 23 to 26 (up, down, left, right), and the right stick on axes 2 and 3 emulates 27 to 30, both
 * with the default threshold and mode.
 */
#include "orb/input/gamepad/id/OUYAID.h"

namespace orb::input::gamepad::id {

const std::shared_ptr<const OrbGamepadAnalogStick> OUYAID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{23, 24, 25, 26, std::nullopt, std::nullopt});
const std::shared_ptr<const OrbGamepadAnalogStick> OUYAID::RIGHT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        2, 3, OrbGamepadStickSettings{27, 28, 29, 30, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
