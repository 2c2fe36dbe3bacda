#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::SwitchJoyconLeftID;

void SwitchJoyconLeftMapping::initValues() {
    leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

int SwitchJoyconLeftMapping::getRawID(int ID) {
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
        case C::LEFT_TRIGGER:
            return 4;
        case C::EXTRA_BUTTON_1:
            return 10;
        case C::LEFT_STICK_UP:
            return SwitchJoyconLeftID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return SwitchJoyconLeftID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return SwitchJoyconLeftID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return SwitchJoyconLeftID::LEFT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

}  // namespace orb::input::gamepad::mappings
