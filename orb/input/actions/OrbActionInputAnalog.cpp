/*
 * Tracks whether each axis of an analog binding is moving and tests that against the trigger.
 * updateValues advances the two OrbInput<int> moved states by one press or release each. check
 * reads those states according to the axis mode and, when the binding fires, fills the action's x,
 * y only where they are still empty.
 */
#include "orb/input/actions/OrbActionInputAnalog.h"

#include "orb/input/OrbInputStatus.h"
#include "orb/input/actions/OrbAction.h"

namespace orb::input::actions {

using S = OrbInputStatus;

void OrbActionInputAnalog::construct(OrbInputDevice device_, int inputID_, int trigger_, int axis_,
                                     int deviceID_) {
    // Each construct makes new moved states, so a rebuilt binding starts from their initial state.
    x = 0;
    y = 0;
    OrbActionInput::construct(OrbInputType::ANALOG, device_, inputID_, trigger_, deviceID_);
    axis = axis_;
    xMoved = OrbInput<int>::make(0);
    yMoved = OrbInput<int>::make(1);
}

void OrbActionInputAnalog::updateValues(double newX, double newY) {
    // A NaN is not equal to 0, so it counts as moving.
    if (newX != 0)
        xMoved->press();
    else
        xMoved->release();
    if (newY != 0)
        yMoved->press();
    else
        yMoved->release();
    y = newY;
    x = newX;
}

bool OrbActionInputAnalog::checkAxis(bool isX, int state) const {
    return (isX ? xMoved : yMoved)->hasState(state);
}

namespace {
// Still: not moving, whether it just stopped or not.
bool still(int s) { return s == S::RELEASED || s == S::JUST_RELEASED; }
}  // namespace

bool OrbActionInputAnalog::check(OrbAction& action) {
    const int xs = xMoved->current;
    const int ys = yMoved->current;
    bool result = false;
    switch (axis) {
        case X:
            result = checkAxis(true, trigger);
            break;
        case Y:
            result = checkAxis(false, trigger);
            break;
        case BOTH:
            result = checkAxis(true, trigger) && checkAxis(false, trigger);
            break;
        case EITHER:
            switch (trigger) {
                case S::PRESSED:
                    result = checkAxis(true, S::PRESSED) || checkAxis(false, S::PRESSED);
                    break;
                case S::RELEASED:
                    result = checkAxis(true, S::RELEASED) || checkAxis(false, S::RELEASED);
                    break;
                case S::JUST_PRESSED:
                    // Example: x just started while y was already moving gives false; x and y both
                    // just starting in the same step gives true.
                    result = (xs == S::JUST_PRESSED && (ys == S::JUST_PRESSED || still(ys))) ||
                             (still(xs) && ys == S::JUST_PRESSED);
                    break;
                case S::JUST_RELEASED:
                    // Both axes stopping in the same step also fires, because still() counts
                    // JUST_RELEASED.
                    result = (xs == S::JUST_RELEASED && still(ys)) || (still(xs) && ys == S::JUST_RELEASED);
                    break;
                default:
                    break;
            }
            break;
        // An axis value other than X, Y, BOTH or EITHER never fires.
        default:
            break;
    }
    if (result) {
        // Only empty slots are filled, and the action walks its bindings from last to first, so
        // the most recently added binding that fired supplies each value.
        if (!action._x) action._x = x;
        if (!action._y) action._y = y;
    }
    return result;
}

}  // namespace orb::input::actions
