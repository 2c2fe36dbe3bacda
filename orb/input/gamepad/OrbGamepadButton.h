#pragma once
// The input state of one raw control of a gamepad, with the control's value
// at the latest poll (0 for buttons emulated from stick directions).
#include "orb/input/OrbInput.h"

namespace orb::input::gamepad {

class OrbGamepadButton : public OrbInput<int> {
    ORB_CLASS(OrbGamepadButton, OrbInput<int>)

    double value = 0;
};

}  // namespace orb::input::gamepad
