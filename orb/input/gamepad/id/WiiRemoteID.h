#pragma once
// Raw ids of the Wii remote: its stick descriptors. The
// model's other raw ids are the constants of its mapping.
#include <memory>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"

namespace orb::input::gamepad::id {

class WiiRemoteID {
public:
    static const std::shared_ptr<const OrbGamepadAnalogStick> REMOTE_DPAD;
    static const std::shared_ptr<const OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
    static const std::shared_ptr<const OrbGamepadAnalogStick> RIGHT_ANALOG_STICK;
};

}  // namespace orb::input::gamepad::id
