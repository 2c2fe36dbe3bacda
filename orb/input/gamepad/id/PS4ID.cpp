/*
 * Defines the PS4 model's two stick descriptors: the left stick on axes 0 and 1 emulates raw ids
 * 22 to 25 (up, down, left, right), and the right stick on axes 2 and 3 emulates 26 to 29, both
 * with the default threshold and mode.
 */
#include "orb/input/gamepad/id/PS4ID.h"

namespace orb::input::gamepad::id {

const std::shared_ptr<const OrbGamepadAnalogStick> PS4ID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{22, 23, 24, 25, std::nullopt, std::nullopt});
const std::shared_ptr<const OrbGamepadAnalogStick> PS4ID::RIGHT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        2, 3, OrbGamepadStickSettings{26, 27, 28, 29, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
