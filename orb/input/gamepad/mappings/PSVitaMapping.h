#pragma once
// The mapping of the PSVITA model.
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

namespace orb::input::gamepad::mappings {

class PSVitaMapping : public OrbGamepadMapping {
    ORB_CLASS(PSVitaMapping, OrbGamepadMapping)

    void initValues() override;
    int getRawID(int ID) override;
    // The vertical axes of both sticks are reversed on this model.
    bool isAxisFlipped(int axisID) override;
};

}  // namespace orb::input::gamepad::mappings
