/*
 * Gives the Wii Remote its mapping, which changes with the attachment. getRawID reads the current
 * attachment on every call and sends the id to one of three tables: the bare remote, the Nunchuk,
 * or the Classic Controller. set_attachment passes the new attachment to setWiiSticks before
 * storing it through the base class. Motion is always supported, and raw axis 4 is the only
 * flipped axis.
 */
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/WiiRemoteID.h"

namespace orb::input::gamepad::mappings {

using C = OrbGamepadControlId;
using id::WiiRemoteID;

// The sticks come with the attachment (set_attachment).
void WiiRemoteMapping::initValues() { supportsMotion = true; }

// The attachment is not cached, so a new attachment takes effect on the next query. NONE breaks
// out of the switch and uses the bare-remote table.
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

// Only the literal 4 is flipped, and the check does not depend on the attachment.
bool WiiRemoteMapping::isAxisFlipped(int axisID) { return axisID == 4; }

// setWiiSticks receives the remote's d-pad and both stick ids together with the new value, before
// the base class stores that value and returns the result.
OrbGamepadAttachment WiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    setWiiSticks(value, WiiRemoteID::REMOTE_DPAD, WiiRemoteID::LEFT_ANALOG_STICK,
                 WiiRemoteID::RIGHT_ANALOG_STICK);
    return OrbGamepadMapping::set_attachment(value);
}

// Has no stick fallback, so a stick direction or any other unlisted id gets lookup's miss result.
// Tilt is pitch 2 and roll 3 here.
int WiiRemoteMapping::getRawDefault(int ID) {
    static constexpr RawEntry table[] = {
        {C::A, 11},          {C::B, 12},         {C::X, 9},        {C::Y, 10},         {C::BACK, 14},
        {C::START, 13},      {C::GUIDE, 15},     {C::DPAD_UP, 22}, {C::DPAD_DOWN, 23}, {C::DPAD_LEFT, 24},
        {C::DPAD_RIGHT, 25}, {C::TILT_PITCH, 2}, {C::TILT_ROLL, 3}};
    return lookup(table, ID);
}

// On the Nunchuk the tilt numbers swap: pitch is 3 and roll is 2. The d-pad moves to 5 through 8.
int WiiRemoteMapping::getRawNunchuk(int ID) {
    static constexpr RawEntry table[] = {{C::A, 9},
                                         {C::B, 10},
                                         {C::X, 13},
                                         {C::Y, 14},
                                         {C::LEFT_SHOULDER, 11},
                                         {C::BACK, 16},
                                         {C::START, 15},
                                         {C::GUIDE, 17},
                                         {C::DPAD_UP, 5},
                                         {C::DPAD_DOWN, 6},
                                         {C::DPAD_LEFT, 7},
                                         {C::DPAD_RIGHT, 8},
                                         {C::LEFT_TRIGGER, 12},
                                         {C::TILT_PITCH, 3},
                                         {C::TILT_ROLL, 2}};
    const int raw = lookup(table, ID);
    // Only the Nunchuk's single stick is passed, with nullptr for the right stick.
    return raw != -1 ? raw : stickDirection(ID, WiiRemoteID::LEFT_ANALOG_STICK, nullptr);
}

// Here A and B swap compared with the Nunchuk, A being 10 and B 9, and two extra buttons appear at
// 20 and 21.
int WiiRemoteMapping::getRawClassicController(int ID) {
    static constexpr RawEntry table[] = {{C::A, 10},
                                         {C::B, 9},
                                         {C::X, 11},
                                         {C::Y, 12},
                                         {C::LEFT_SHOULDER, 15},
                                         {C::RIGHT_SHOULDER, 16},
                                         {C::BACK, 18},
                                         {C::START, 17},
                                         {C::GUIDE, 19},
                                         {C::DPAD_UP, 5},
                                         {C::DPAD_DOWN, 6},
                                         {C::DPAD_LEFT, 7},
                                         {C::DPAD_RIGHT, 8},
                                         {C::LEFT_TRIGGER, 13},
                                         {C::RIGHT_TRIGGER, 14},
                                         {C::EXTRA_BUTTON_1, 20},
                                         {C::EXTRA_BUTTON_2, 21}};
    const int raw = lookup(table, ID);
    // Ids the table lacks fall back to stickDirection with both sticks.
    return raw != -1 ? raw
                     : stickDirection(ID, WiiRemoteID::LEFT_ANALOG_STICK, WiiRemoteID::RIGHT_ANALOG_STICK);
}

}  // namespace orb::input::gamepad::mappings
