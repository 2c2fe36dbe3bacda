#pragma once
// The mapping of the SWITCH_PRO model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class SwitchProMapping : public OrbGamepadMapping {
    ORB_CLASS(SwitchProMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
