/*
 * Gives the PS Vita its mapping: both analog sticks, a button and d-pad table with no stick
 * clicks, guide or triggers, and neither motion nor pointer support. getRawID falls back to
 * stickDirection for ids outside the table, and isAxisFlipped picks out the y axis of each stick.
 */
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

// C::START gives 12. C::GUIDE, the triggers and the stick clicks have no entry here, so they reach
// stickDirection.
int PSVitaMapping::getRawID(int ID) {
    static constexpr RawEntry table[] = {{C::A, 6},
                                         {C::B, 7},
                                         {C::X, 8},
                                         {C::Y, 9},
                                         {C::LEFT_SHOULDER, 15},
                                         {C::RIGHT_SHOULDER, 16},
                                         {C::BACK, 10},
                                         {C::START, 12},
                                         {C::DPAD_UP, 17},
                                         {C::DPAD_DOWN, 18},
                                         {C::DPAD_LEFT, 19},
                                         {C::DPAD_RIGHT, 20}};
    const int raw = lookup(table, ID);
    return raw != -1 ? raw : stickDirection(ID, PSVitaID::LEFT_ANALOG_STICK, PSVitaID::RIGHT_ANALOG_STICK);
}

bool PSVitaMapping::isAxisFlipped(int axisID) {
    // Compares against the y axis id of each stick, so x axes and any other axis id give false.
    return axisID == PSVitaID::LEFT_ANALOG_STICK->y || axisID == PSVitaID::RIGHT_ANALOG_STICK->y;
}

}  // namespace orb::input::gamepad::mappings
