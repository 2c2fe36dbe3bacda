#include "orb/input/gamepad/mappings/OrbGamepadMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"

namespace orb::input::gamepad::mappings {

void OrbGamepadMapping::construct(std::optional<OrbGamepadAttachment> attachment_) {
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

}  // namespace orb::input::gamepad::mappings
