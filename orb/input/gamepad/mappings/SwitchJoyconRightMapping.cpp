/*
 * Gives the right Joy-Con its mapping, with motion support and one stick stored as leftStick.
 * getRawID uses a switch instead of a table: the buttons return fixed numbers, and the four
 * left-stick directions read their raw ids from SwitchJoyconRightID::LEFT_ANALOG_STICK.
 */
#include "orb/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/SwitchJoyconRightID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::SwitchJoyconRightID;

void SwitchJoyconRightMapping::initValues() {
    leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

// There is no stickDirection fallback, so right-stick directions, the d-pad and any other unlisted
// id return -1 from the default case.
int SwitchJoyconRightMapping::getRawID(int ID) {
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
        case C::START:
            return 12;
        case C::LEFT_STICK_CLICK:
            return 13;
        case C::GUIDE:
            return 11;
        case C::RIGHT_TRIGGER:
            return 5;
        case C::EXTRA_BUTTON_1:
            return 10;
        case C::LEFT_STICK_UP:
            // The stick directions come from the stick object's rawUp, rawRight, rawDown and
            // rawLeft fields rather than from fixed numbers.
            return SwitchJoyconRightID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return SwitchJoyconRightID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return SwitchJoyconRightID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return SwitchJoyconRightID::LEFT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

}  // namespace orb::input::gamepad::mappings
