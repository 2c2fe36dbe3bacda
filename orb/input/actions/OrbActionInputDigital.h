#pragma once
// The base of every digital binding (keys, mouse buttons, gamepad buttons,
// the game's touches). By itself it never fires.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInput.h"

namespace orb::input::actions {

class OrbActionInputDigital : public OrbActionInput {
    ORB_CLASS(OrbActionInputDigital, OrbActionInput)

    void construct(OrbInputDevice device, int inputID, int trigger, int deviceID = DEVICE_ID_FIRST_ACTIVE);
};

}  // namespace orb::input::actions
