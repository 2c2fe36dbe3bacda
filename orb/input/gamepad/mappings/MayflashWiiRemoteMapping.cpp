#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::MayflashWiiRemoteID;

// The sticks come with the attachment (set_attachment).
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

int MayflashWiiRemoteMapping::getRawID(int ID) {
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

OrbGamepadAttachment MayflashWiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    switch (value) {
        case OrbGamepadAttachment::WII_NUNCHUCK:
            leftStick = MayflashWiiRemoteID::LEFT_ANALOG_STICK;
            rightStick = nullptr;
            break;
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = MayflashWiiRemoteID::LEFT_ANALOG_STICK;
            rightStick = MayflashWiiRemoteID::RIGHT_ANALOG_STICK;
            break;
        case OrbGamepadAttachment::NONE:
            leftStick = MayflashWiiRemoteID::REMOTE_DPAD;
            rightStick = nullptr;
            break;
    }
    return OrbGamepadMapping::set_attachment(value);
}

int MayflashWiiRemoteMapping::getRawDefault(int ID) {
    switch (ID) {
        case C::A:
            return 10;
        case C::B:
            return 11;
        case C::X:
            return 8;
        case C::Y:
            return 9;
        case C::BACK:
            return 12;
        case C::START:
            return 13;
        case C::GUIDE:
            return 19;
        case C::DPAD_UP:
            return 22;
        case C::DPAD_DOWN:
            return 23;
        case C::DPAD_LEFT:
            return 24;
        case C::DPAD_RIGHT:
            return 25;
        default:
            return -1;
    }
}

int MayflashWiiRemoteMapping::getRawNunchuk(int ID) {
    switch (ID) {
        case C::A:
            return 10;
        case C::B:
            return 11;
        case C::X:
            return 8;
        case C::Y:
            return 9;
        case C::LEFT_SHOULDER:
            return 15;
        case C::BACK:
            return 12;
        case C::START:
            return 13;
        case C::GUIDE:
            return 19;
        case C::DPAD_UP:
            return 4;
        case C::DPAD_DOWN:
            return 5;
        case C::DPAD_LEFT:
            return 6;
        case C::DPAD_RIGHT:
            return 7;
        case C::LEFT_TRIGGER:
            return 14;
        case C::POINTER_X:
            return 2;
        case C::POINTER_Y:
            return 3;
        case C::LEFT_STICK_UP:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

int MayflashWiiRemoteMapping::getRawClassicController(int ID) {
    switch (ID) {
        case C::A:
            return 10;
        case C::B:
            return 11;
        case C::X:
            return 8;
        case C::Y:
            return 9;
        case C::LEFT_SHOULDER:
            return 14;
        case C::RIGHT_SHOULDER:
            return 15;
        case C::BACK:
            return 16;
        case C::START:
            return 17;
        case C::GUIDE:
            return 19;
        case C::DPAD_UP:
            return 4;
        case C::DPAD_DOWN:
            return 5;
        case C::DPAD_LEFT:
            return 6;
        case C::DPAD_RIGHT:
            return 7;
        case C::LEFT_TRIGGER:
            return 12;
        case C::RIGHT_TRIGGER:
            return 13;
        case C::LEFT_STICK_UP:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawUp;
        case C::LEFT_STICK_RIGHT:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawRight;
        case C::LEFT_STICK_DOWN:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawDown;
        case C::LEFT_STICK_LEFT:
            return MayflashWiiRemoteID::LEFT_ANALOG_STICK->rawLeft;
        case C::RIGHT_STICK_UP:
            return MayflashWiiRemoteID::RIGHT_ANALOG_STICK->rawUp;
        case C::RIGHT_STICK_RIGHT:
            return MayflashWiiRemoteID::RIGHT_ANALOG_STICK->rawRight;
        case C::RIGHT_STICK_DOWN:
            return MayflashWiiRemoteID::RIGHT_ANALOG_STICK->rawDown;
        case C::RIGHT_STICK_LEFT:
            return MayflashWiiRemoteID::RIGHT_ANALOG_STICK->rawLeft;
        default:
            return -1;
    }
}

}  // namespace orb::input::gamepad::mappings
