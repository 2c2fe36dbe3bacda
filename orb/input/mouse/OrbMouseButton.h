#pragma once
// One mouse button: an input state with the screen position and time at which
// it was last seen just pressed. In the step in which it is seen just
// released it records a swipe in OrbG::swipes. Its press and release follow
// the stage's button events while the registered mouse (OrbG::mouse) is
// enabled.
#include <memory>

#include "orb/input/OrbInput.h"
#include "orb/math/OrbPoint.h"

namespace stagekit::events {
class Event;
}

namespace orb::input::mouse {

class OrbMouseButton : public OrbInput<int> {
    ORB_CLASS(OrbMouseButton, OrbInput<int>)

    static constexpr int LEFT = -1;
    static constexpr int MIDDLE = -2;
    static constexpr int RIGHT = -3;

    void construct(int ID);

    void onDown(stagekit::events::Event& event);
    void onUp(stagekit::events::Event& event);
    // A release without an event (the mouse leaving the stage).
    void onUp();
    void update() override;
    void destroy();

    // -1, -2, -3: the registered mouse's left, middle and right button; any
    // other id (or no mouse) gives null.
    static std::shared_ptr<OrbMouseButton> getByID(int id);

    // The mouse's screenX, screenY in the step this button was last seen just
    // pressed; also the start position of its swipes.
    std::shared_ptr<math::OrbPoint> justPressedPosition;
    int justPressedTimeInTicks = -1;
};

}  // namespace orb::input::mouse
