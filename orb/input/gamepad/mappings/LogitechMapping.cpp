/*
 * Maps Logitech controls with a fixed table of raw ids. Stick-direction ids fall back to the stick
 * descriptors of LogitechID.
 */
#include "orb/input/gamepad/mappings/LogitechMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/LogitechID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::LogitechID;

// Only the sticks are set; motion and pointer keep the false that construct gave them.
void LogitechMapping::initValues() {
    leftStick = LogitechID::LEFT_ANALOG_STICK;
    rightStick = LogitechID::RIGHT_ANALOG_STICK;
}

int LogitechMapping::getRawID(int ID) {
    static constexpr RawEntry table[] = {{C::A, 1},
                                         {C::B, 2},
                                         {C::X, 0},
                                         {C::Y, 3},
                                         {C::LEFT_SHOULDER, 4},
                                         {C::RIGHT_SHOULDER, 5},
                                         {C::BACK, 8},
                                         {C::START, 9},
                                         {C::LEFT_STICK_CLICK, 10},
                                         {C::RIGHT_STICK_CLICK, 11},
                                         {C::GUIDE, -5},
                                         {C::DPAD_UP, 16},
                                         {C::DPAD_DOWN, 17},
                                         {C::DPAD_LEFT, 18},
                                         {C::DPAD_RIGHT, 19},
                                         {C::LEFT_TRIGGER, 6},
                                         {C::RIGHT_TRIGGER, 7}};
    // GUIDE's -5 is returned as is, because only -1 triggers the fallback; buttonAt finds no
    // button for a negative id. Example: LEFT_STICK_UP is absent from the table, so lookup gives
    // -1 and the left stick's rawUp is returned.
    const int raw = lookup(table, ID);
    return raw != -1 ? raw
                     : stickDirection(ID, LogitechID::LEFT_ANALOG_STICK, LogitechID::RIGHT_ANALOG_STICK);
}

}  // namespace orb::input::gamepad::mappings
