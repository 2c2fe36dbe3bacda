#pragma once
// The mapping of the MFI model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class MFiMapping : public OrbGamepadMapping {
    ORB_CLASS(MFiMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
