#pragma once
// Whether a stick's directions are also emulated as buttons: BOTH and
// ONLY_DIGITAL switch the emulation on, ONLY_ANALOG switches it off. A stick's
// analog values are read in every mode.
namespace orb::input::gamepad {

enum class OrbAnalogToDigitalMode {
    BOTH,
    ONLY_DIGITAL,
    ONLY_ANALOG,
};

}  // namespace orb::input::gamepad
