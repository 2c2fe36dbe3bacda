#pragma once
// What a key list asks of its key manager, whatever the manager's key type:
// whether one key, or any of its keys, is in a state.
#include "orb/input/IOrbInputManager.h"

namespace orb::input {

class IOrbKeyStates : public IOrbInputManager {
public:
    // The state test of one key; the caller makes sure the key has an input.
    virtual bool checkStatusUnsafe(int keyCode, int status) const = 0;
    // True at the first key (in the manager's key order) that is in the state.
    virtual bool anyKeyHasState(int status) const = 0;
};

}  // namespace orb::input
