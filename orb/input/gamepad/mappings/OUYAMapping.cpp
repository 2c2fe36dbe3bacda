/*
 * Maps OUYA controls with a switch and reads stick-direction raw ids from OUYAID's shared
 * descriptors at each call.
 */
#include "orb/input/gamepad/mappings/OUYAMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/OUYAID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::OUYAID;

// Only the sticks are set; the mapping keeps the false motion and pointer flags from construct.
void OUYAMapping::initValues() {
    leftStick = OUYAID::LEFT_ANALOG_STICK;
    rightStick = OUYAID::RIGHT_ANALOG_STICK;
}

// There are no cases for BACK or START, so both reach the default and give -1.
int OUYAMapping::getRawID(int ID) {
    switch (ID) {
        case C::A:
            return 6;
        case C::B:
            return 7;
        case C::X:
            return 8;
        case C::Y:
            return 9;
        case C::LEFT_SHOULDER:
            return 15;
        case C::RIGHT_SHOULDER:
            return 16;
        case C::LEFT_STICK_CLICK:
            return 13;
        case C::RIGHT_STICK_CLICK:
            return 14;
        case C::GUIDE:
            // This raw id lies far beyond the others; buttonAt gives null unless the button list
            // is longer than it.
            return 16777234;
        case C::DPAD_UP:
            return 17;
        case C::DPAD_DOWN:
            return 18;
        case C::DPAD_LEFT:
            return 19;
        case C::DPAD_RIGHT:
            return 20;
        case C::LEFT_TRIGGER:
            return 4;
        case C::RIGHT_TRIGGER:
            return 5;
        // Each direction id returns the matching direction field of its stick descriptor: up,
        // right, down and left in turn.
        case C::LEFT_STICK_UP:
            return OUYAID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return OUYAID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return OUYAID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return OUYAID::LEFT_ANALOG_STICK->rawLeft;
        case C::RIGHT_STICK_UP:
            return OUYAID::RIGHT_ANALOG_STICK->rawUp;
        case C::RIGHT_STICK_RIGHT:
            return OUYAID::RIGHT_ANALOG_STICK->rawRight;
        case C::RIGHT_STICK_DOWN:
            return OUYAID::RIGHT_ANALOG_STICK->rawDown;
        case C::RIGHT_STICK_LEFT:
            return OUYAID::RIGHT_ANALOG_STICK->rawLeft;
        // Every other id, including the motion and pointer ids, has no raw id.
        default:
            return -1;
    }
}

}  // namespace orb::input::gamepad::mappings
