/*
 * Answers a mouse-button binding's check from the button's current status, which is looked up by
 * id on every check.
 */
#include "orb/input/actions/OrbActionInputDigitalMouse.h"

#include "orb/input/OrbInputStatus.h"
#include "orb/input/mouse/OrbMouseButton.h"

namespace orb::input::actions {

using S = OrbInputStatus;

void OrbActionInputDigitalMouse::construct(int buttonID, int trigger_) {
    OrbActionInputDigital::construct(OrbInputDevice::MOUSE, buttonID, trigger_);
}

bool OrbActionInputDigitalMouse::check(OrbAction&) {
    const auto button = mouse::OrbMouseButton::getByID(inputID);
    if (!button) return false;
    const int s = button->current;
    // The button is down for both held states, so RELEASED is true for any other status. For
    // example, a current value of JUST_RELEASED gives down false, so RELEASED answers true.
    const bool down = s == S::PRESSED || s == S::JUST_PRESSED;
    switch (trigger) {
        case S::JUST_PRESSED:
            return s == S::JUST_PRESSED;
        case S::PRESSED:
            return down;
        case S::RELEASED:
            return !down;
        case S::JUST_RELEASED:
            return s == S::JUST_RELEASED;
        default:
            return false;
    }
}

}  // namespace orb::input::actions
