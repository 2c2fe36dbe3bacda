#pragma once
// Keeps the game's width-to-height ratio: the whole game is visible with bars on two
// sides, or with fillScreen the game covers the window and its overhang on
// two sides is cut off.
#include "orb/OrbClass.h"
#include "orb/system/scaleModes/BaseScaleMode.h"

namespace orb::system::scaleModes {

class RatioScaleMode : public BaseScaleMode {
    ORB_CLASS(RatioScaleMode, BaseScaleMode)

    void construct(bool fillScreen = false) {
        BaseScaleMode::construct();
        this->fillScreen = fillScreen;
    }

    void updateGameSize(int width, int height) override;

    bool fillScreen = false;
};

}  // namespace orb::system::scaleModes
