#pragma once
// An analog action binding whose value is the position of the first touch in
// world pixels. An axis moves in a step in which the position differs from the
// one before; without a touch the last known position stays and neither axis
// moves. The menus' pointer follows it.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbActionInputAnalog.h"

namespace game::input {

class ActionInputAnalogTouchPosition : public orb::input::actions::OrbActionInputAnalog {
    ORB_CLASS(ActionInputAnalogTouchPosition, orb::input::actions::OrbActionInputAnalog)

    void construct(int trigger, int axis = EITHER);

    void update() override;
    // An axis whose value changes (a NaN always does) moves, the other stops.
    void updateValues(double newX, double newY) override;
};

}  // namespace game::input
