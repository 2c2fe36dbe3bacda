#pragma once
// The mapping of the LOGITECH model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class LogitechMapping : public OrbGamepadMapping {
    ORB_CLASS(LogitechMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
};

}  // namespace orb::input::gamepad::mappings
