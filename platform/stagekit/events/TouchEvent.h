/*
 * Holds one touch point's event: its id and whether it is primary, its position in the target's
 * coordinates and on the stage, contact size, pressure, a related object and modifier keys. The
 * constructor takes every field except the stage position. clone builds a new event from the
 * constructor values and then copies stageX and stageY on their own, so a field added outside the
 * constructor must also be copied there or copies will lose it.
 */
#pragma once
// A touch point began, moved or ended; positions as for mouse events.
#include "stagekit/events/Event.h"

namespace stagekit::display {
class InteractiveObject;
}

namespace stagekit::events {

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH_BEGIN = "touchBegin";
    static constexpr const char* TOUCH_END = "touchEnd";
    static constexpr const char* TOUCH_MOVE = "touchMove";
    static constexpr const char* TOUCH_OUT = "touchOut";
    static constexpr const char* TOUCH_OVER = "touchOver";
    static constexpr const char* TOUCH_ROLL_OUT = "touchRollOut";
    static constexpr const char* TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr const char* TOUCH_TAP = "touchTap";

    explicit TouchEvent(std::string type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
                        bool isPrimaryTouchPoint = false, double localX = 0, double localY = 0,
                        double sizeX = 0, double sizeY = 0, double pressure = 0,
                        display::InteractiveObject* relatedObject = nullptr, bool ctrlKey = false,
                        bool altKey = false, bool shiftKey = false)
        : Event(std::move(type), bubbles, cancelable),
          touchPointID(touchPointID),
          isPrimaryTouchPoint(isPrimaryTouchPoint),
          localX(localX),
          localY(localY),
          sizeX(sizeX),
          sizeY(sizeY),
          pressure(pressure),
          relatedObject(relatedObject),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey) {}

    int touchPointID;
    bool isPrimaryTouchPoint;
    double localX;
    double localY;
    double sizeX;
    double sizeY;
    double pressure;
    // A plain pointer owned elsewhere; copies point at the same object.
    display::InteractiveObject* relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    // These are not constructor parameters and stay 0 until set after construction.
    double stageX = 0;
    double stageY = 0;

    std::shared_ptr<Event> clone() const override {
        auto e = std::make_shared<TouchEvent>(type, bubbles, cancelable, touchPointID, isPrimaryTouchPoint,
                                              localX, localY, sizeX, sizeY, pressure, relatedObject, ctrlKey,
                                              altKey, shiftKey);
        // The constructor left these at 0, so they have to be copied across here.
        e->stageX = stageX;
        e->stageY = stageY;
        return e;
    }
};

}  // namespace stagekit::events
