#pragma once
// An analog action binding whose value is how far the first touch moved since
// the previous step, in units of pixelsPerUnit pixels, with a dead zone below
// which a component counts as 0. The step in which a finger lands only
// records where it is, so the jump from the last finger's position is never
// taken as motion. Without a touch the values and moved states stay as they
// were. The player's character moves by it.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputAnalog.h"

namespace game::input {

class ActionInputAnalogTouchMotion : public orb::input::actions::OrbActionInputAnalog {
    ORB_CLASS(ActionInputAnalogTouchMotion, orb::input::actions::OrbActionInputAnalog)

    // Note the order of the last two: the y inversion comes first. A pixels
    // per unit of 0 or less becomes 1.
    void construct(int trigger, int axis = EITHER, int pixelsPerUnit = 10, double deadZone = 0.1,
                   bool invertY = false, bool invertX = false);

    void update() override;
    // The motion from the last reading to (x, y), scaled, inverted and with
    // the dead zone applied, passed to updateValues.
    void updateXYPosition(double newX, double newY);

    double lastX = 0;
    double lastY = 0;
    int pixelsPerUnit = 10;
    double deadZone = 0.1;
    bool invertX = false;
    bool invertY = false;
};

}  // namespace game::input
