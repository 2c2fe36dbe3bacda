#pragma once
// The mapping of the OUYA model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class OUYAMapping : public OrbGamepadMapping {
    ORB_CLASS(OUYAMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
