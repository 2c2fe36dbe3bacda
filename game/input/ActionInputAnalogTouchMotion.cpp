/*
 * Turns the first touch's movement into analog values. update reads the first touch each step:
 * when it was just pressed, update only resets the reference point. Otherwise it hands the
 * position to updateXYPosition, which turns the difference from lastX and lastY into scaled values
 * for updateValues.
 */
#include "game/input/ActionInputAnalogTouchMotion.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/touch/OrbTouchManager.h"

namespace game::input {

using orb::input::OrbInputStatus;
using orb::input::actions::OrbInputDevice;

void ActionInputAnalogTouchMotion::construct(int trigger_, int axis_, int pixelsPerUnit_, double deadZone_,
                                             bool invertY_, bool invertX_) {
    lastX = 0;
    lastY = 0;
    OrbActionInputAnalog::construct(OrbInputDevice::OTHER, -1, trigger_, axis_);
    // Keeps the divisions below from dividing by zero or flipping the sign.
    pixelsPerUnit = pixelsPerUnit_ > 0 ? pixelsPerUnit_ : 1;
    deadZone = deadZone_;
    invertY = invertY_;
    invertX = invertX_;
}

void ActionInputAnalogTouchMotion::update() {
    const auto touch = orb::OrbG::touches ? orb::OrbG::touches->getFirst() : nullptr;
    if (!touch) return;
    if (touch->input && touch->input->current == OrbInputStatus::JUST_PRESSED) {
        lastX = touch->x;
        lastY = touch->y;
        return;
    }
    updateXYPosition(touch->x, touch->y);
}

void ActionInputAnalogTouchMotion::updateXYPosition(double newX, double newY) {
    double dx = newX - lastX;
    double dy = newY - lastY;
    lastX = newX;
    lastY = newY;
    if (invertX) dx = -dx;
    if (invertY) dy = -dy;
    dx /= pixelsPerUnit;
    dy /= pixelsPerUnit;
    // For example, with 10 pixels per unit and a dead zone of 0.1, a 0.5-pixel move gives 0.05 and
    // counts as 0.
    if (std::abs(dx) < deadZone) dx = 0;
    if (std::abs(dy) < deadZone) dy = 0;
    updateValues(dx, dy);
}

}  // namespace game::input
