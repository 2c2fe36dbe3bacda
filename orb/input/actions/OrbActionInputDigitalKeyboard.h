#pragma once
// A key binding: reads the key's state from the keyboard (OrbG::keys), which
// also knows -2 (any key) and -1 (no key). PRESSED includes just pressed and
// RELEASED includes just released.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputDigital.h"

namespace orb::input::actions {

class OrbActionInputDigitalKeyboard : public OrbActionInputDigital {
    ORB_CLASS(OrbActionInputDigitalKeyboard, OrbActionInputDigital)

    void construct(int key, int trigger);

    bool check(OrbAction& action) override;
};

}  // namespace orb::input::actions
