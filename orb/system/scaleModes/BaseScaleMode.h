#pragma once
// Fits the game's fixed logical size into the window: the size in window
// pixels at which the game is shown, the scale factors and the position of
// the game inside the window. The base shows the game at the window's size.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/OrbHorizontalAlign.h"
#include "orb/util/OrbVerticalAlign.h"

namespace orb::system::scaleModes {

class BaseScaleMode {
    ORB_CLASS(BaseScaleMode, void)

    void construct();
    virtual ~BaseScaleMode() = default;

    // Full refit for a window of this size (window pixels).
    void onMeasure(int width, int height);
    virtual void updateGameSize(int width, int height);
    void updateDeviceSize(int width, int height);
    void updateScaleOffset();
    void updateOffsetX();
    void updateOffsetY();
    void updateGamePosition();

    std::shared_ptr<math::OrbPoint> deviceSize;
    std::shared_ptr<math::OrbPoint> gameSize;
    std::shared_ptr<math::OrbPoint> scale;
    std::shared_ptr<math::OrbPoint> offset;
    util::OrbHorizontalAlign horizontalAlign = util::OrbHorizontalAlign::CENTER;
    util::OrbVerticalAlign verticalAlign = util::OrbVerticalAlign::CENTER;
};

}  // namespace orb::system::scaleModes
