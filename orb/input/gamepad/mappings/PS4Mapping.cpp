/*
 * Gives the PS4 controller its mapping: initValues records both analog sticks and turns on motion
 * and pointer support, and getRawID turns a generic control id into this model's raw control
 * number. Buttons, triggers and the d-pad come from a fixed table, and any id the table lacks is
 * handed to stickDirection with both sticks.
 */
#include "orb/input/gamepad/mappings/PS4Mapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/PS4ID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::PS4ID;

// Sets the sticks and the motion and pointer flags, the only model here to set supportsPointer.
void PS4Mapping::initValues() {
    leftStick = PS4ID::LEFT_ANALOG_STICK;
    rightStick = PS4ID::RIGHT_ANALOG_STICK;
    supportsMotion = true;
    supportsPointer = true;
}

int PS4Mapping::getRawID(int ID) {
    // Static constexpr, so the table is built once at compile time, not on each query; for example
    // C::BACK gives 10 and C::GUIDE gives 11.
    static constexpr RawEntry table[] = {{C::A, 6},
                                         {C::B, 7},
                                         {C::X, 8},
                                         {C::Y, 9},
                                         {C::LEFT_SHOULDER, 15},
                                         {C::RIGHT_SHOULDER, 16},
                                         {C::BACK, 10},
                                         {C::START, 12},
                                         {C::LEFT_STICK_CLICK, 13},
                                         {C::RIGHT_STICK_CLICK, 14},
                                         {C::GUIDE, 11},
                                         {C::DPAD_UP, 17},
                                         {C::DPAD_DOWN, 18},
                                         {C::DPAD_LEFT, 19},
                                         {C::DPAD_RIGHT, 20},
                                         {C::LEFT_TRIGGER, 4},
                                         {C::RIGHT_TRIGGER, 5}};
    // A result of -1 means the table has no entry for ID, so only then are the stick directions
    // tried.
    const int raw = lookup(table, ID);
    return raw != -1 ? raw : stickDirection(ID, PS4ID::LEFT_ANALOG_STICK, PS4ID::RIGHT_ANALOG_STICK);
}

}  // namespace orb::input::gamepad::mappings
