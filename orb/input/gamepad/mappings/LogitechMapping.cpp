#include "orb/input/gamepad/mappings/LogitechMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/LogitechID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::LogitechID;

void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK;
    rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

int LogitechMapping::getRawID(int ID) {
    switch (ID) {
        case C::A:
            return 1;
        case C::B:
            return 2;
        case C::X:
            return 0;
        case C::Y:
            return 3;
        case C::LEFT_SHOULDER:
            return 4;
        case C::RIGHT_SHOULDER:
            return 5;
        case C::BACK:
            return 8;
        case C::START:
            return 9;
        case C::LEFT_STICK_CLICK:
            return 10;
        case C::RIGHT_STICK_CLICK:
            return 11;
        case C::GUIDE:
            return -5;
        case C::DPAD_UP:
            return 16;
        case C::DPAD_DOWN:
            return 17;
        case C::DPAD_LEFT:
            return 18;
        case C::DPAD_RIGHT:
            return 19;
        case C::LEFT_TRIGGER:
            return 6;
        case C::RIGHT_TRIGGER:
            return 7;
        case C::LEFT_STICK_UP:
            return LogitechID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return LogitechID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return LogitechID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return LogitechID::LEFT_ANALOG_STICK->rawLeft;
        case C::RIGHT_STICK_UP:
            return LogitechID::RIGHT_ANALOG_STICK->rawUp;
        case C::RIGHT_STICK_RIGHT:
            return LogitechID::RIGHT_ANALOG_STICK->rawRight;
        case C::RIGHT_STICK_DOWN:
            return LogitechID::RIGHT_ANALOG_STICK->rawDown;
        case C::RIGHT_STICK_LEFT:
            return LogitechID::RIGHT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

}  // namespace orb::input::gamepad::mappings
