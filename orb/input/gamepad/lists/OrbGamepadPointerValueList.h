#pragma once
// gamepad.pointer: the pointer axes, 0 on models without a pointer.
namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::gamepad::lists {

class OrbGamepadPointerValueList {
public:
    explicit OrbGamepadPointerValueList(OrbGamepad* gamepad) : gamepad(gamepad) {}

    bool get_isSupported() const;
    double getAxis(int ID) const;
    double get_X() const;
    double get_Y() const;

    OrbGamepad* gamepad;
};

}  // namespace orb::input::gamepad::lists
