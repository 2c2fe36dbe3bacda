#include "orb/input/actions/OrbActionInputDigitalKeyboard.h"

#include "orb/OrbG.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/keyboard/OrbKeyboard.h"

namespace orb::input::actions {

using S = OrbInputStatus;

void OrbActionInputDigitalKeyboard::construct(int key, int trigger_) {
    OrbActionInputDigital::construct(OrbInputDevice::KEYBOARD, key, trigger_);
}

bool OrbActionInputDigitalKeyboard::check(OrbAction&) {
    const auto& keys = OrbG::keys;
    if (!keys) return false;
    switch (trigger) {
        case S::JUST_PRESSED:
            return keys->checkStatus(inputID, S::JUST_PRESSED);
        case S::PRESSED:
            return keys->checkStatus(inputID, S::PRESSED) || keys->checkStatus(inputID, S::JUST_PRESSED);
        case S::RELEASED:
            return keys->checkStatus(inputID, S::RELEASED) || keys->checkStatus(inputID, S::JUST_RELEASED);
        case S::JUST_RELEASED:
            return keys->checkStatus(inputID, S::JUST_RELEASED);
        default:
            return false;
    }
}

}  // namespace orb::input::actions
