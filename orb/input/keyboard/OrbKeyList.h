#pragma once
// The keyboard's key list: pressed.ANY, justReleased.NONE, and one key by
// name through check(OrbKey::SHIFT).
#include "orb/input/OrbBaseKeyList.h"

namespace orb::input::keyboard {

class OrbKeyList : public OrbBaseKeyList {
    ORB_CLASS(OrbKeyList, OrbBaseKeyList)

    void construct(int status, IOrbKeyStates* keyManager) { OrbBaseKeyList::construct(status, keyManager); }
};

}  // namespace orb::input::keyboard
