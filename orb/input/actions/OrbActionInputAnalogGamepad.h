#pragma once
// A gamepad binding with values: a stick (x, y), a trigger or a pointer axis
// (v, 0), or the d-pad (-1, 0 or 1 per axis; left wins over right and up
// over down). An axis moves while its value is not 0 (stick and trigger
// values come through the gamepad's dead zone). Without a chosen gamepad the
// values are 0, 0; with DEVICE_ID_ALL nothing is ever sampled.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputAnalog.h"

namespace orb::input::actions {

class OrbActionInputAnalogGamepad : public OrbActionInputAnalog {
    ORB_CLASS(OrbActionInputAnalogGamepad, OrbActionInputAnalog)

    void construct(int inputID, int trigger, int axis = EITHER, int gamepadID = DEVICE_ID_FIRST_ACTIVE);

    void update() override;
};

}  // namespace orb::input::actions
