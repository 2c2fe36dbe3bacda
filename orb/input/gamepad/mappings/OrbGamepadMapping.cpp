/*
 * Holds what every mapping shares: the setup order, the stick lookup, the Wii sticks for each
 * attachment, the table search and the stick-direction fallback.
 */
#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"

namespace orb::input::gamepad::mappings {

void OrbGamepadMapping::construct(std::optional<OrbGamepadAttachment> attachment_) {
    // Flags and attachment are reset, but leftStick and rightStick keep whatever they held. When
    // no attachment is given, set_attachment is not called, so a fresh Wii model keeps null
    // sticks.
    attachment = OrbGamepadAttachment::NONE;
    supportsMotion = false;
    supportsPointer = false;
    if (attachment_) set_attachment(*attachment_);
    initValues();
}

std::shared_ptr<const OrbGamepadAnalogStick> OrbGamepadMapping::getAnalogStick(int ID) const {
    if (ID == OrbGamepadControlId::LEFT_ANALOG_STICK) return leftStick;
    if (ID == OrbGamepadControlId::RIGHT_ANALOG_STICK) return rightStick;
    return nullptr;
}

void OrbGamepadMapping::setWiiSticks(OrbGamepadAttachment value,
                                     const std::shared_ptr<const OrbGamepadAnalogStick>& remoteDpad,
                                     const std::shared_ptr<const OrbGamepadAnalogStick>& left,
                                     const std::shared_ptr<const OrbGamepadAnalogStick>& right) {
    // Any other value leaves both sticks as they were.
    switch (value) {
        case OrbGamepadAttachment::WII_NUNCHUCK:
            leftStick = left;
            rightStick = nullptr;
            break;
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER:
            leftStick = left;
            rightStick = right;
            break;
        case OrbGamepadAttachment::NONE:
            leftStick = remoteDpad;
            rightStick = nullptr;
            break;
    }
}

// Linear search: the first matching row wins, and a row whose raw id is -1 reads the same as a
// missing one.
int OrbGamepadMapping::lookup(std::span<const RawEntry> table, int ID) {
    for (const auto& entry : table)
        if (entry.id == ID) return entry.raw;
    return -1;
}

int OrbGamepadMapping::stickDirection(int ID, const std::shared_ptr<const OrbGamepadAnalogStick>& left,
                                      const std::shared_ptr<const OrbGamepadAnalogStick>& right) {
    using C = OrbGamepadControlId;
    // Both ranges come from the order of the control ids. The % 4 below needs each range to list
    // up, right, down and left as consecutive ids, and RIGHT_STICK_UP to sit a multiple of 4 past
    // LEFT_STICK_UP.
    const bool isLeft = ID >= C::LEFT_STICK_UP && ID <= C::LEFT_STICK_LEFT;
    const bool isRight = ID >= C::RIGHT_STICK_UP && ID <= C::RIGHT_STICK_LEFT;
    const auto& stick = isLeft ? left : right;
    if ((!isLeft && !isRight) || !stick) return -1;
    switch ((ID - C::LEFT_STICK_UP) % 4) {  // up, right, down, left
        case 0:
            return stick->rawUp;
        case 1:
            return stick->rawRight;
        case 2:
            return stick->rawDown;
        default:
            return stick->rawLeft;
    }
}

}  // namespace orb::input::gamepad::mappings
