#pragma once
// gamepad.analog.justMoved and .justReleased: whether a stick left its rest
// position or returned to it, per axis or as a whole.
namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::gamepad::lists {

class OrbGamepadAnalogStateList {
public:
    OrbGamepadAnalogStateList(int status, OrbGamepad* gamepad) : gamepad(gamepad), status(status) {}

    // The button of the raw id exists and has the given status.
    bool checkRaw(int RawID, int Status) const;
    bool checkX(int ID) const;
    bool checkY(int ID) const;
    // Both axes have the status, or one has it while the other is up.
    bool checkXY(int ID) const;

    bool get_LEFT_STICK() const;
    bool get_LEFT_STICK_X() const;
    bool get_LEFT_STICK_Y() const;
    bool get_RIGHT_STICK() const;
    bool get_RIGHT_STICK_X() const;
    bool get_RIGHT_STICK_Y() const;

    OrbGamepad* gamepad;
    int status;
};

}  // namespace orb::input::gamepad::lists
