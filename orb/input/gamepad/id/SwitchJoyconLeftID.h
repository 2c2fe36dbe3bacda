#pragma once
// Raw ids of the left Joy-Con: its stick descriptors. The
// model's other raw ids are the constants of its mapping.
#include <memory>

#include "orb/input/gamepad/OrbGamepadAnalogStick.h"

namespace orb::input::gamepad::id {

class SwitchJoyconLeftID {
public:
    static const std::shared_ptr<const OrbGamepadAnalogStick> LEFT_ANALOG_STICK;
};

}  // namespace orb::input::gamepad::id
