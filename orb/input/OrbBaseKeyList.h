#pragma once
// The questions about all keys of a key manager for one input state, in a
// readable form: pressed.ANY, justReleased.NONE.
#include "orb/OrbClass.h"
#include "orb/input/IOrbKeyStates.h"

namespace orb::input {

class OrbBaseKeyList {
    ORB_CLASS(OrbBaseKeyList, void)

    virtual ~OrbBaseKeyList() = default;
    void construct(int status, IOrbKeyStates* keyManager);

    // Some key of the manager is in this list's state.
    bool get_ANY() const;
    // No key of the manager is in this list's state.
    bool get_NONE() const;
    // One key by its code; the key must have an input.
    bool check(int keyCode) const;

    int status = 0;
    // The manager that owns this list (not owned).
    IOrbKeyStates* keyManager = nullptr;
};

}  // namespace orb::input
