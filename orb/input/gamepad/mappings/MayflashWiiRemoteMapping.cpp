/*
 * Maps a Wii remote behind a Mayflash adapter with three tables, one per attachment, and reads the
 * attachment field on every query to choose among them. set_attachment swaps the stick descriptors
 * before it records the value. construct calls set_attachment before initValues, so the sticks it
 * sets survive initValues, which only turns on the pointer.
 */
#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::MayflashWiiRemoteID;

// The sticks come with the attachment (set_attachment).
void MayflashWiiRemoteMapping::initValues() { supportsPointer = true; }

// NONE, and any value the switch does not list, falls through to the bare remote's table.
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
    // The sticks are updated first, so by the time the new attachment is stored, getAnalogStick
    // already answers for it.
    setWiiSticks(value, MayflashWiiRemoteID::REMOTE_DPAD, MayflashWiiRemoteID::LEFT_ANALOG_STICK,
                 MayflashWiiRemoteID::RIGHT_ANALOG_STICK);
    return OrbGamepadMapping::set_attachment(value);
}

// There is no stick fallback here: stick-direction ids, shoulders and triggers all give -1 on the
// bare remote.
int MayflashWiiRemoteMapping::getRawDefault(int ID) {
    static constexpr RawEntry table[] = {{C::A, 10},         {C::B, 11},         {C::X, 8},
                                         {C::Y, 9},          {C::BACK, 12},      {C::START, 13},
                                         {C::GUIDE, 19},     {C::DPAD_UP, 22},   {C::DPAD_DOWN, 23},
                                         {C::DPAD_LEFT, 24}, {C::DPAD_RIGHT, 25}};
    return lookup(table, ID);
}

int MayflashWiiRemoteMapping::getRawNunchuk(int ID) {
    // With a nunchuk the d-pad moves to raw 4 to 7. Only this table gives POINTER_X and POINTER_Y
    // raw ids, 2 and 3.
    static constexpr RawEntry table[] = {{C::A, 10},
                                         {C::B, 11},
                                         {C::X, 8},
                                         {C::Y, 9},
                                         {C::LEFT_SHOULDER, 15},
                                         {C::BACK, 12},
                                         {C::START, 13},
                                         {C::GUIDE, 19},
                                         {C::DPAD_UP, 4},
                                         {C::DPAD_DOWN, 5},
                                         {C::DPAD_LEFT, 6},
                                         {C::DPAD_RIGHT, 7},
                                         {C::LEFT_TRIGGER, 14},
                                         {C::POINTER_X, 2},
                                         {C::POINTER_Y, 3}};
    const int raw = lookup(table, ID);
    // With no right stick, a right direction id such as RIGHT_STICK_UP reaches stickDirection with
    // a null stick and gives -1.
    return raw != -1 ? raw : stickDirection(ID, MayflashWiiRemoteID::LEFT_ANALOG_STICK, nullptr);
}

int MayflashWiiRemoteMapping::getRawClassicController(int ID) {
    // The face buttons, d-pad and guide keep the nunchuk table's raw ids. Shoulders, triggers,
    // BACK and START move to other ids.
    static constexpr RawEntry table[] = {{C::A, 10},
                                         {C::B, 11},
                                         {C::X, 8},
                                         {C::Y, 9},
                                         {C::LEFT_SHOULDER, 14},
                                         {C::RIGHT_SHOULDER, 15},
                                         {C::BACK, 16},
                                         {C::START, 17},
                                         {C::GUIDE, 19},
                                         {C::DPAD_UP, 4},
                                         {C::DPAD_DOWN, 5},
                                         {C::DPAD_LEFT, 6},
                                         {C::DPAD_RIGHT, 7},
                                         {C::LEFT_TRIGGER, 12},
                                         {C::RIGHT_TRIGGER, 13}};
    const int raw = lookup(table, ID);
    return raw != -1 ? raw
                     : stickDirection(ID, MayflashWiiRemoteID::LEFT_ANALOG_STICK,
                                      MayflashWiiRemoteID::RIGHT_ANALOG_STICK);
}

}  // namespace orb::input::gamepad::mappings
