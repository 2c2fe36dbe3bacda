#pragma once
// A query object of a gamepad that asks about one input state. It keeps no
// state of its own: every answer is computed from the gamepad when read.
namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::gamepad::lists {

class OrbBaseGamepadList {
public:
    OrbBaseGamepadList(int status, OrbGamepad* gamepad) : status(status), gamepad(gamepad) {}

    // Whether any button of the gamepad has the list's status.
    bool get_ANY() const;

    int status;
    // Not owned: the gamepad owns its lists.
    OrbGamepad* gamepad;
};

}  // namespace orb::input::gamepad::lists
