#include "orb/input/gamepad/mappings/PSVitaMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/PSVitaID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::PSVitaID;

void PSVitaMapping::initValues() {
    leftStick = PSVitaID::LEFT_ANALOG_STICK;
    rightStick = PSVitaID::RIGHT_ANALOG_STICK;
}

int PSVitaMapping::getRawID(int ID) {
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
        case C::BACK:
            return 10;
        case C::START:
            return 12;
        case C::DPAD_UP:
            return 17;
        case C::DPAD_DOWN:
            return 18;
        case C::DPAD_LEFT:
            return 19;
        case C::DPAD_RIGHT:
            return 20;
        case C::LEFT_STICK_UP:
            return PSVitaID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return PSVitaID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return PSVitaID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return PSVitaID::LEFT_ANALOG_STICK->rawLeft;
        case C::RIGHT_STICK_UP:
            return PSVitaID::RIGHT_ANALOG_STICK->rawUp;
        case C::RIGHT_STICK_RIGHT:
            return PSVitaID::RIGHT_ANALOG_STICK->rawRight;
        case C::RIGHT_STICK_DOWN:
            return PSVitaID::RIGHT_ANALOG_STICK->rawDown;
        case C::RIGHT_STICK_LEFT:
            return PSVitaID::RIGHT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

bool PSVitaMapping::isAxisFlipped(int axisID) {
    return axisID == PSVitaID::LEFT_ANALOG_STICK->y || axisID == PSVitaID::RIGHT_ANALOG_STICK->y;
}

}  // namespace orb::input::gamepad::mappings
