#pragma once
// The mapping of the PS4 model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class PS4Mapping : public OrbGamepadMapping {
    ORB_CLASS(PS4Mapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
