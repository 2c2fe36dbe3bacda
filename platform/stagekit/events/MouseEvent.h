#pragma once
// A pointer event from the stage's hit testing: the position on the stage
// and in the current listener's object, buttons and modifier keys.
#include "stagekit/events/Event.h"

namespace stagekit::display {
class InteractiveObject;
}

namespace stagekit::events {

class MouseEvent : public Event {
public:
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "doubleClick";
    static constexpr const char* MIDDLE_CLICK = "middleClick";
    static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
    static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* MOUSE_WHEEL = "mouseWheel";
    static constexpr const char* RIGHT_CLICK = "rightClick";
    static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
    static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
    static constexpr const char* ROLL_OUT = "rollOut";
    static constexpr const char* ROLL_OVER = "rollOver";

    explicit MouseEvent(std::string type, bool bubbles = true, bool cancelable = false, double localX = 0,
                        double localY = 0, display::InteractiveObject* relatedObject = nullptr,
                        bool ctrlKey = false, bool altKey = false, bool shiftKey = false,
                        bool buttonDown = false, int delta = 0)
        : Event(std::move(type), bubbles, cancelable),
          localX(localX),
          localY(localY),
          relatedObject(relatedObject),
          ctrlKey(ctrlKey),
          altKey(altKey),
          shiftKey(shiftKey),
          buttonDown(buttonDown),
          delta(delta) {}

    // In the target's own coordinates.
    double localX;
    double localY;
    // Stage coordinates of the pointer.
    double stageX = 0;
    double stageY = 0;
    // mouseOver: the object left; mouseOut: the object entered (or null).
    display::InteractiveObject* relatedObject;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool buttonDown;
    // Wheel steps, positive away from the user.
    int delta;
    bool commandKey = false;
    int clickCount = 0;

    std::shared_ptr<Event> clone() const override {
        auto e = std::make_shared<MouseEvent>(type, bubbles, cancelable, localX, localY, relatedObject,
                                              ctrlKey, altKey, shiftKey, buttonDown, delta);
        e->stageX = stageX;
        e->stageY = stageY;
        e->commandKey = commandKey;
        e->clickCount = clickCount;
        return e;
    }
};

}  // namespace stagekit::events
