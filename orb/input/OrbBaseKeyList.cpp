/*
 * Forwards a key list's questions to its key manager for the list's one status; without a manager
 * every question reads false, so NONE reads true.
 */
#include "orb/input/OrbBaseKeyList.h"

namespace orb::input {

void OrbBaseKeyList::construct(int status_, IOrbKeyStates* keyManager_) {
    status = status_;
    keyManager = keyManager_;
}

bool OrbBaseKeyList::get_ANY() const { return keyManager && keyManager->anyKeyHasState(status); }

bool OrbBaseKeyList::get_NONE() const { return !get_ANY(); }

bool OrbBaseKeyList::check(int keyCode) const {
    return keyManager && keyManager->checkStatusUnsafe(keyCode, status);
}

}  // namespace orb::input
