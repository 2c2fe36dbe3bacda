#pragma once
// gamepad.pressed, .released, .justPressed and .justReleased: ANY for the
// list's status. Single buttons are asked through the gamepad itself.
#include "orb/input/gamepad/lists/OrbBaseGamepadList.h"

namespace orb::input::gamepad::lists {

class OrbGamepadButtonList : public OrbBaseGamepadList {
public:
    using OrbBaseGamepadList::OrbBaseGamepadList;
};

}  // namespace orb::input::gamepad::lists
