/*
 * Feeds one gamepad control into a single OrbInput<int>, with one press or release per evaluation,
 * and check fires while that input is in the trigger state.
 */
#include "orb/input/actions/OrbActionInputDigitalGamepad.h"

#include "orb/OrbG.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/actions/OrbActionInputGamepadChoice.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"

namespace orb::input::actions {

using S = OrbInputStatus;
using C = gamepad::OrbGamepadControlId;

void OrbActionInputDigitalGamepad::construct(int inputID_, int trigger_, int gamepadID) {
    OrbActionInputDigital::construct(OrbInputDevice::GAMEPAD, inputID_, trigger_, gamepadID);
    input = OrbInput<int>::make(inputID_);
}

void OrbActionInputDigitalGamepad::update() {
    if (deviceID == DEVICE_ID_ALL) {
        const auto& manager = OrbG::gamepads;
        // With DEVICE_ID_ALL the control counts as down when any gamepad has it pressed or just
        // pressed.
        const bool down = manager && (manager->anyHasState(inputID, S::PRESSED) ||
                                      manager->anyHasState(inputID, S::JUST_PRESSED));
        if (down)
            input->press();
        else
            input->release();
        return;
    }
    const auto pad = chooseGamepad(deviceID);
    if (!pad) {
        // A named slot keeps its state until a gamepad fills it again.
        if (deviceID == DEVICE_ID_FIRST_ACTIVE) input->release();
        return;
    }
    // For ANY with trigger RELEASED, the pad's released ANY flag drives the input: released when
    // the flag is set, pressed otherwise.
    if (inputID == C::ANY && trigger == S::RELEASED) {
        if (pad->released && pad->released->get_ANY())
            input->release();
        else
            input->press();
        return;
    }
    // Just pressed counts as down, so the input is pressed in the same step the button goes down.
    if (pad->checkStatus(inputID, S::PRESSED) || pad->checkStatus(inputID, S::JUST_PRESSED))
        input->press();
    else
        input->release();
}

bool OrbActionInputDigitalGamepad::check(OrbAction&) { return input->hasState(trigger); }

}  // namespace orb::input::actions
