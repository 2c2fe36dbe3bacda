/*
 * Sizes the game to the largest rectangle with the logical ratio that fits the window, or with
 * fillScreen, the smallest one that covers it.
 */
#include "orb/system/scaleModes/RatioScaleMode.h"

#include <cmath>

#include "orb/OrbG.h"

namespace orb::system::scaleModes {

void RatioScaleMode::updateGameSize(int width, int height) {
    const double ratio = static_cast<double>(OrbG::width) / static_cast<double>(OrbG::height);
    const double windowRatio = static_cast<double>(width) / static_cast<double>(height);
    // For example, with a 640x480 game (ratio 1.333) in an 800x400 window (ratio 2), fitWidth is
    // false, so the height becomes 400 and the width floor(533.3) = 533.
    bool fitWidth = ratio > windowRatio;
    if (fillScreen) fitWidth = !fitWidth;
    if (fitWidth) {
        gameSize->set_x(width);
        gameSize->set_y(std::floor(gameSize->x / ratio));
    } else {
        gameSize->set_y(height);
        gameSize->set_x(std::floor(gameSize->y * ratio));
    }
}

}  // namespace orb::system::scaleModes
