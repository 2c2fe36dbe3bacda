#include "orb/input/actions/OrbActionInputAnalogMousePosition.h"

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"

namespace orb::input::actions {

void OrbActionInputAnalogMousePosition::construct(int trigger_, int axis_) {
    OrbActionInputAnalog::construct(OrbInputDevice::MOUSE, -1, trigger_, axis_);
}

void OrbActionInputAnalogMousePosition::update() {
    // Without a mouse the position stays where it was, so both axes stop.
    const auto& mouse = OrbG::mouse;
    updateValues(mouse ? static_cast<double>(mouse->x) : x, mouse ? static_cast<double>(mouse->y) : y);
}

void OrbActionInputAnalogMousePosition::updateValues(double newX, double newY) {
    // A NaN differs from everything, itself included.
    if (newX != x)
        xMoved->press();
    else
        xMoved->release();
    if (newY != y)
        yMoved->press();
    else
        yMoved->release();
    y = newY;
    x = newX;
}

}  // namespace orb::input::actions
