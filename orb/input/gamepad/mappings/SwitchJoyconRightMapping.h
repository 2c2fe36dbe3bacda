#pragma once
// The mapping of the SWITCH_JOYCON_RIGHT model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class SwitchJoyconRightMapping : public OrbGamepadMapping {
    ORB_CLASS(SwitchJoyconRightMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
