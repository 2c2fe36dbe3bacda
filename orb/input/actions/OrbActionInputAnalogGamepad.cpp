/*
 * Samples one gamepad control into the analog binding's x, y at each evaluation, picking the
 * gamepad by deviceID through chooseGamepad.
 */
#include "orb/input/actions/OrbActionInputAnalogGamepad.h"

#include "orb/input/OrbInputStatus.h"
#include "orb/input/actions/OrbActionInputGamepadChoice.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"

namespace orb::input::actions {

using S = OrbInputStatus;
using C = gamepad::OrbGamepadControlId;

void OrbActionInputAnalogGamepad::construct(int inputID_, int trigger_, int axis_, int gamepadID) {
    OrbActionInputAnalog::construct(OrbInputDevice::GAMEPAD, inputID_, trigger_, axis_, gamepadID);
}

void OrbActionInputAnalogGamepad::update() {
    // With DEVICE_ID_ALL the moved states are never advanced, so they stay in their initial state.
    if (deviceID == DEVICE_ID_ALL) return;
    const auto pad = chooseGamepad(deviceID);
    if (!pad) {
        // With no gamepad the values are 0, 0, so both axes stop moving.
        updateValues(0, 0);
        return;
    }
    switch (inputID) {
        case C::LEFT_TRIGGER:
        case C::RIGHT_TRIGGER:
        case C::POINTER_X:
        case C::POINTER_Y:
            updateValues(pad->getAxis(inputID), 0);
            break;
        case C::LEFT_ANALOG_STICK:
        case C::RIGHT_ANALOG_STICK: {
            // Without a mapping, a null stick is passed to the axis readers.
            const auto stick = pad->mapping ? pad->mapping->getAnalogStick(inputID) : nullptr;
            const double sx = pad->getAnalogXAxisValue(stick);
            const double sy = pad->getAnalogYAxisValue(stick);
            updateValues(sx, sy);
            break;
        }
        case C::DPAD: {
            auto held = [&](int id) { return pad->checkStatus(id, S::PRESSED); };
            // Left is tested before right, so holding both gives -1; up wins over down the same
            // way.
            const double dx = held(C::DPAD_LEFT) ? -1 : held(C::DPAD_RIGHT) ? 1 : 0;
            const double dy = held(C::DPAD_UP) ? -1 : held(C::DPAD_DOWN) ? 1 : 0;
            updateValues(dx, dy);
            break;
        }
        // updateValues is not called here, so both moved states hold their last state.
        default:
            // A plain button has no values: nothing is sampled.
            break;
    }
}

}  // namespace orb::input::actions
