/*
 * Defines the Wii remote's three shared, read-only stick descriptors. The mapping's set_attachment
 * chooses among them by attachment.
 */
#include "orb/input/gamepad/id/WiiRemoteID.h"

namespace orb::input::gamepad::id {

// The bare remote's d-pad used as a stick: its four raw ids match the d-pad rows of the bare Wii
// remote table.
const std::shared_ptr<const OrbGamepadAnalogStick> WiiRemoteID::REMOTE_DPAD =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{22, 23, 24, 25, 0.5, OrbAnalogToDigitalMode::ONLY_DIGITAL});
const std::shared_ptr<const OrbGamepadAnalogStick> WiiRemoteID::LEFT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        0, 1, OrbGamepadStickSettings{28, 29, 30, 31, std::nullopt, std::nullopt});
const std::shared_ptr<const OrbGamepadAnalogStick> WiiRemoteID::RIGHT_ANALOG_STICK =
    std::make_shared<const OrbGamepadAnalogStick>(
        2, 3, OrbGamepadStickSettings{32, 33, 34, 35, std::nullopt, std::nullopt});

}  // namespace orb::input::gamepad::id
