#pragma once
// One finger on the screen (or recently lifted): a pointer with an input
// state, a pressure and the position and time at which it was last seen just
// pressed. Its position changes at event time; in the step in which it is
// seen just released it records a swipe in OrbG::swipes.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/input/IOrbInput.h"
#include "orb/input/OrbInput.h"
#include "orb/input/OrbPointer.h"
#include "orb/math/OrbPoint.h"
#include "stagekit/geom/Point.h"

namespace orb::input::touch {

class OrbTouch : public OrbPointer, public IOrbInput {
    ORB_CLASS(OrbTouch, OrbPointer)

    void construct(int x = 0, int y = 0, int pointID = 0, double pressure = 0);

    // Stage coordinates to the game object's, then to logical game pixels.
    void setXY(int x, int y);
    // Takes the touch for a new contact; the previous press position and time
    // are kept.
    void recycle(int x, int y, int pointID, double pressure);
    void update();
    void destroy();

    bool get_justReleased() const override;
    bool get_pressed() const override;
    bool get_justPressed() const override;

    double pressure = 0;
    // The touch's state; its ID is the platform's touch point id.
    std::shared_ptr<OrbInput<int>> input;
    // The latest position in the game object's coordinates.
    stagekit::geom::Point flashPoint;
    std::shared_ptr<math::OrbPoint> justPressedPosition;
    int justPressedTimeInTicks = -1;
};

}  // namespace orb::input::touch
