/*
 * Answers a key binding's check from the keyboard in OrbG::keys. Negative ids are asked of the
 * keyboard's status lists, and a key id is asked of that key's own input. PRESSED also accepts
 * JUST_PRESSED, and RELEASED also accepts JUST_RELEASED.
 */
#include "orb/input/actions/OrbActionInputDigitalKeyboard.h"

#include "orb/OrbG.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/keyboard/OrbKeyboard.h"

namespace orb::input::actions {

using S = OrbInputStatus;

void OrbActionInputDigitalKeyboard::construct(int key, int trigger_) {
    // The device is always the keyboard; the key is stored as inputID and the trigger by the base
    // construct.
    OrbActionInputDigital::construct(OrbInputDevice::KEYBOARD, key, trigger_);
}

bool OrbActionInputDigitalKeyboard::check(OrbAction&) {
    const auto& keys = OrbG::keys;
    // Until a keyboard exists, every key binding answers false.
    if (!keys) return false;
    // Any key (-2) and no key (-1) are answered by the keyboard's lists.
    if (inputID < 0) {
        switch (trigger) {
            case S::JUST_PRESSED:
            case S::JUST_RELEASED:
                return keys->checkStatus(inputID, trigger);
            case S::PRESSED:
                // Two checks are needed because the status lists keep a key pressed this very step
                // apart from a held key.
                return keys->checkStatus(inputID, S::PRESSED) || keys->checkStatus(inputID, S::JUST_PRESSED);
            case S::RELEASED:
                return keys->checkStatus(inputID, S::RELEASED) ||
                       keys->checkStatus(inputID, S::JUST_RELEASED);
            default:
                return false;
        }
    }
    // A key: its input is looked up once and asked for both states.
    const auto key = keys->find(inputID);
    // A key id that the keyboard does not know never fires.
    if (!key) return false;
    switch (trigger) {
        case S::JUST_PRESSED:
        case S::JUST_RELEASED:
            return key->hasState(trigger);
        case S::PRESSED:
            return key->hasState(S::PRESSED) || key->hasState(S::JUST_PRESSED);
        case S::RELEASED:
            return key->hasState(S::RELEASED) || key->hasState(S::JUST_RELEASED);
        default:
            return false;
    }
}

}  // namespace orb::input::actions
