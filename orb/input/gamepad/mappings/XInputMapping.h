#pragma once
// The mapping of the XINPUT and UNKNOWN models.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class XInputMapping : public OrbGamepadMapping {
    ORB_CLASS(XInputMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
