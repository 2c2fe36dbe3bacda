#pragma once
// The record of one gesture: where and when a mouse button or a touch went
// down, and where and when it came up. Made in the step in which the input is
// seen just released, and kept in OrbG::swipes until the end of that step.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"

namespace orb::input {

class OrbSwipe {
    ORB_CLASS(OrbSwipe, void)

    // Stores the four values; the end time is OrbG.game's ticks now.
    void construct(int ID, std::shared_ptr<math::OrbPoint> startPosition,
                   std::shared_ptr<math::OrbPoint> endPosition, int startTimeInTicks);

    // The mouse button id (-1 left, -2 middle, -3 right) or the touch point id.
    int ID = 0;
    // The input's own press position (shared, not copied: it moves when the
    // input is pressed again).
    std::shared_ptr<math::OrbPoint> startPosition;
    // The screen position on the default camera at the release.
    std::shared_ptr<math::OrbPoint> endPosition;
    // Ticks when the input was seen just pressed; -1 if it never was.
    int _startTimeInTicks = -1;
    int _endTimeInTicks = 0;
};

}  // namespace orb::input
