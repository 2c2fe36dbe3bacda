/*
 * Gives the left Joy-Con its mapping: a single left stick, motion support, and a table of buttons
 * with LEFT_TRIGGER and EXTRA_BUTTON_1 but no d-pad or right trigger. Ids outside the table go to
 * stickDirection, which is given nullptr for the right stick.
 */
#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::SwitchJoyconLeftID;

// rightStick is not set here, so this model records only the left stick.
void SwitchJoyconLeftMapping::initValues() {
    leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
    supportsMotion = true;
}

int SwitchJoyconLeftMapping::getRawID(int ID) {
    static constexpr RawEntry table[] = {{C::A, 6},
                                         {C::B, 7},
                                         {C::X, 8},
                                         {C::Y, 9},
                                         {C::LEFT_SHOULDER, 15},
                                         {C::RIGHT_SHOULDER, 16},
                                         {C::START, 12},
                                         {C::LEFT_STICK_CLICK, 13},
                                         {C::LEFT_TRIGGER, 4},
                                         {C::EXTRA_BUTTON_1, 10}};
    const int raw = lookup(table, ID);
    // nullptr stands for the right stick this model does not have.
    return raw != -1 ? raw : stickDirection(ID, SwitchJoyconLeftID::LEFT_ANALOG_STICK, nullptr);
}

}  // namespace orb::input::gamepad::mappings
