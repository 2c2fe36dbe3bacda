/*
 * Defines the left Joy-Con's only stick descriptor, shared read-only by every mapping that points
 * to it.
 */
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"

namespace orb::input::gamepad::id {

const std::shared_ptr<const OrbGamepadAnalogStick> SwitchJoyconLeftID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{22, 23, 24, 25, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
