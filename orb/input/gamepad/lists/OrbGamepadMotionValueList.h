#pragma once
// gamepad.motion: the tilt axes, 0 on models without motion axes.
namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::gamepad::lists {

class OrbGamepadMotionValueList {
public:
    explicit OrbGamepadMotionValueList(OrbGamepad* gamepad) : gamepad(gamepad) {}

    bool get_isSupported() const;
    double getAxis(int ID) const;
    double get_TILT_PITCH() const;
    double get_TILT_ROLL() const;

    OrbGamepad* gamepad;
};

}  // namespace orb::input::gamepad::lists
