/*
 * Refits the game to a window. onMeasure restores the logical size, sets the shown size
 * (overridable) and the window size, derives the scale from their quotient, derives the offset
 * from the alignments, and moves the game to that offset. The shared points are reused, not
 * replaced.
 */
#include "orb/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"

namespace orb::system::scaleModes {

using math::OrbPoint;

void BaseScaleMode::construct() {
    verticalAlign = util::OrbVerticalAlign::CENTER;
    horizontalAlign = util::OrbHorizontalAlign::CENTER;
    deviceSize = OrbPoint::get(0, 0);
    gameSize = OrbPoint::get(0, 0);
    scale = OrbPoint::get(0, 0);
    offset = OrbPoint::get(0, 0);
}

void BaseScaleMode::onMeasure(int width, int height) {
    // Restoring the initial size first keeps the scale relative to the game's logical size and not
    // to a value from a previous fit.
    OrbG::width = OrbG::initialWidth;
    OrbG::height = OrbG::initialHeight;
    updateGameSize(width, height);
    updateDeviceSize(width, height);
    updateScaleOffset();
    updateGamePosition();
}

void BaseScaleMode::updateGameSize(int width, int height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int width, int height) { deviceSize->set(width, height); }

void BaseScaleMode::updateScaleOffset() {
    // For example, a 640-wide game shown 800 pixels wide gives a scale x of 1.25.
    scale->set_x(gameSize->x / OrbG::width);
    scale->set_y(gameSize->y / OrbG::height);
    updateOffsetX();
    updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
    switch (horizontalAlign) {
        case util::OrbHorizontalAlign::LEFT:
            offset->set_x(0);
            break;
        case util::OrbHorizontalAlign::CENTER:
            // For example, in an 800-wide window with a 533-wide game, CENTER gives ceil(133.5) =
            // 134 and RIGHT gives 267. The base mode shows the game at window size, so its offsets
            // are 0.
            offset->set_x(std::ceil((deviceSize->x - gameSize->x) * 0.5));
            break;
        case util::OrbHorizontalAlign::RIGHT:
            offset->set_x(deviceSize->x - gameSize->x);
            break;
    }
}

void BaseScaleMode::updateOffsetY() {
    switch (verticalAlign) {
        case util::OrbVerticalAlign::TOP:
            offset->set_y(0);
            break;
        case util::OrbVerticalAlign::CENTER:
            offset->set_y(std::ceil((deviceSize->y - gameSize->y) * 0.5));
            break;
        case util::OrbVerticalAlign::BOTTOM:
            offset->set_y(deviceSize->y - gameSize->y);
            break;
    }
}

void BaseScaleMode::updateGamePosition() {
    if (!OrbG::game) return;
    OrbG::game->set_x(offset->x);
    OrbG::game->set_y(offset->y);
}

}  // namespace orb::system::scaleModes
