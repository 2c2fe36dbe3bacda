/*
 * Feeds the first touch's position into the analog values. With no touch, update passes the
 * current x and y back, so both axes are released.
 */
#include "game/input/ActionInputAnalogTouchPosition.h"

#include "orb/OrbG.h"
#include "orb/input/touch/OrbTouchManager.h"

namespace game::input {

using orb::input::actions::OrbInputDevice;

void ActionInputAnalogTouchPosition::construct(int trigger_, int axis_) {
    OrbActionInputAnalog::construct(OrbInputDevice::OTHER, -1, trigger_, axis_);
}

void ActionInputAnalogTouchPosition::update() {
    const auto touch = orb::OrbG::touches ? orb::OrbG::touches->getFirst() : nullptr;
    if (touch)
        updateValues(touch->x, touch->y);
    else
        updateValues(x, y);
}

void ActionInputAnalogTouchPosition::updateValues(double newX, double newY) {
    if (newX != x)
        xMoved->press();
    else
        xMoved->release();
    if (newY != y)
        yMoved->press();
    else
        yMoved->release();
    // Assigned only after the comparisons, because the moved states depend on the old values.
    y = newY;
    x = newX;
}

}  // namespace game::input
