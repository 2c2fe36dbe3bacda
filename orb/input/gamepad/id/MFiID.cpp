/*
 * Defines the MFi model's two stick descriptors: the left stick on axes 0 and 1 emulates raw ids
 * 21 to 24 (up, down, left, right), and the right stick on axes 2 and 3 emulates 25 to 28, both
 * with the default threshold and mode.
 */
#include "orb/input/gamepad/id/MFiID.h"

namespace orb::input::gamepad::id {

const std::shared_ptr<const OrbGamepadAnalogStick> MFiID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{21, 22, 23, 24, std::nullopt, std::nullopt});
const std::shared_ptr<const OrbGamepadAnalogStick> MFiID::RIGHT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        2, 3, OrbGamepadStickSettings{25, 26, 27, 28, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
