#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/WiiRemoteID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::WiiRemoteID;

// The sticks come with the attachment (set_attachment).
void WiiRemoteMapping::initValues() { supportsMotion = true; }

int WiiRemoteMapping::getRawID(int ID) {
    switch (attachment) {
        case OrbGamepadAttachment::WII_NUNCHUCK:
            return getRawNunchuk(ID);
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return getRawClassicController(ID);
        case OrbGamepadAttachment::NONE:
            break;
    }
    return getRawDefault(ID);
}

bool WiiRemoteMapping::isAxisFlipped(int axisID) { return axisID == 4; }

OrbGamepadAttachment WiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    switch (value) {
        case OrbGamepadAttachment::WII_NUNCHUCK:
            leftStick = WiiRemoteID::LEFT_ANALOG_STICK;
            rightStick = nullptr;
            break;
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = WiiRemoteID::LEFT_ANALOG_STICK;
            rightStick = WiiRemoteID::RIGHT_ANALOG_STICK;
            break;
        case OrbGamepadAttachment::NONE:
            leftStick = WiiRemoteID::REMOTE_DPAD;
            rightStick = nullptr;
            break;
    }
    return OrbGamepadMapping::set_attachment(value);
}

int WiiRemoteMapping::getRawDefault(int ID) {
    switch (ID) {
        case C::A:
            return 11;
        case C::B:
            return 12;
        case C::X:
            return 9;
        case C::Y:
            return 10;
        case C::BACK:
            return 14;
        case C::START:
            return 13;
        case C::GUIDE:
            return 15;
        case C::DPAD_UP:
            return 22;
        case C::DPAD_DOWN:
            return 23;
        case C::DPAD_LEFT:
            return 24;
        case C::DPAD_RIGHT:
            return 25;
        case C::TILT_PITCH:
            return 2;
        case C::TILT_ROLL:
            return 3;
        default:
            return -1;
    }
}

int WiiRemoteMapping::getRawNunchuk(int ID) {
    switch (ID) {
        case C::A:
            return 9;
        case C::B:
            return 10;
        case C::X:
            return 13;
        case C::Y:
            return 14;
        case C::LEFT_SHOULDER:
            return 11;
        case C::BACK:
            return 16;
        case C::START:
            return 15;
        case C::GUIDE:
            return 17;
        case C::DPAD_UP:
            return 5;
        case C::DPAD_DOWN:
            return 6;
        case C::DPAD_LEFT:
            return 7;
        case C::DPAD_RIGHT:
            return 8;
        case C::LEFT_TRIGGER:
            return 12;
        case C::TILT_PITCH:
            return 3;
        case C::TILT_ROLL:
            return 2;
        case C::LEFT_STICK_UP:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

int WiiRemoteMapping::getRawClassicController(int ID) {
    switch (ID) {
        case C::A:
            return 10;
        case C::B:
            return 9;
        case C::X:
            return 11;
        case C::Y:
            return 12;
        case C::LEFT_SHOULDER:
            return 15;
        case C::RIGHT_SHOULDER:
            return 16;
        case C::BACK:
            return 18;
        case C::START:
            return 17;
        case C::GUIDE:
            return 19;
        case C::DPAD_UP:
            return 5;
        case C::DPAD_DOWN:
            return 6;
        case C::DPAD_LEFT:
            return 7;
        case C::DPAD_RIGHT:
            return 8;
        case C::LEFT_TRIGGER:
            return 13;
        case C::RIGHT_TRIGGER:
            return 14;
        case C::EXTRA_BUTTON_1:
            return 20;
        case C::EXTRA_BUTTON_2:
            return 21;
        case C::LEFT_STICK_UP:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return WiiRemoteID::LEFT_ANALOG_STICK->rawLeft;
        case C::RIGHT_STICK_UP:
            return WiiRemoteID::RIGHT_ANALOG_STICK->rawUp;
        case C::RIGHT_STICK_RIGHT:
            return WiiRemoteID::RIGHT_ANALOG_STICK->rawRight;
        case C::RIGHT_STICK_DOWN:
            return WiiRemoteID::RIGHT_ANALOG_STICK->rawDown;
        case C::RIGHT_STICK_LEFT:
            return WiiRemoteID::RIGHT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

}  // namespace orb::input::gamepad::mappings
