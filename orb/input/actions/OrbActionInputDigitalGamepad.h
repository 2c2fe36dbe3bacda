#pragma once
// A gamepad-button binding. Its own input state is pressed or released once
// per evaluation from the chosen gamepad: the first active one (the
// default), any gamepad (DEVICE_ID_ALL), or the one in a connection slot.
// The control id may be ANY or NONE as well as a single control. With a
// slot whose gamepad is gone, the state stays as it was; with the default
// choice and no gamepad active, the binding is released.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/input/OrbInput.h"
#include "orb/input/actions/OrbActionInputDigital.h"

namespace orb::input::actions {

class OrbActionInputDigitalGamepad : public OrbActionInputDigital {
    ORB_CLASS(OrbActionInputDigitalGamepad, OrbActionInputDigital)

    void construct(int inputID, int trigger, int gamepadID = DEVICE_ID_FIRST_ACTIVE);

    void update() override;
    bool check(OrbAction& action) override;

    std::shared_ptr<OrbInput<int>> input;
};

}  // namespace orb::input::actions
