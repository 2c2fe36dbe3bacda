#pragma once
// A mouse-button binding: -1 the left, -2 the middle, -3 the right button of
// OrbG::mouse; any other id never fires.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputDigital.h"

namespace orb::input::actions {

class OrbActionInputDigitalMouse : public OrbActionInputDigital {
    ORB_CLASS(OrbActionInputDigitalMouse, OrbActionInputDigital)

    void construct(int buttonID, int trigger);

    bool check(OrbAction& action) override;
};

}  // namespace orb::input::actions
