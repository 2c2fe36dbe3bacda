#pragma once
// The mapping of the SWITCH_JOYCON_LEFT model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class SwitchJoyconLeftMapping : public OrbGamepadMapping {
    ORB_CLASS(SwitchJoyconLeftMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
