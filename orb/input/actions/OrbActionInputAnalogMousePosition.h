#pragma once
// Binds the mouse's world position on the default camera. Here an axis moves
// while its value changes from one evaluation to the next, so the position
// reads just started in the first frame it differs from the previous one and
// just stopped in the first frame it stays put.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputAnalog.h"

namespace orb::input::actions {

class OrbActionInputAnalogMousePosition : public OrbActionInputAnalog {
    ORB_CLASS(OrbActionInputAnalogMousePosition, OrbActionInputAnalog)

    void construct(int trigger, int axis = EITHER);

    void update() override;
    void updateValues(double newX, double newY) override;
};

}  // namespace orb::input::actions
