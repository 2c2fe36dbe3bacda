#pragma once
// gamepad.analog.value: stick, trigger and pointer axis values after the dead
// zone (sticks in the gamepad's dead-zone mode, the rest per axis).
namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::gamepad::lists {

class OrbGamepadAnalogValueList {
public:
    explicit OrbGamepadAnalogValueList(OrbGamepad* gamepad) : gamepad(gamepad) {}

    double getAxis(int ID) const;
    double getXAxis(int ID) const;
    double getYAxis(int ID) const;

    double get_LEFT_STICK_X() const;
    double get_LEFT_STICK_Y() const;
    double get_RIGHT_STICK_X() const;
    double get_RIGHT_STICK_Y() const;
    double get_LEFT_TRIGGER() const;
    double get_RIGHT_TRIGGER() const;
    double get_POINTER_X() const;
    double get_POINTER_Y() const;

    OrbGamepad* gamepad;
};

}  // namespace orb::input::gamepad::lists
