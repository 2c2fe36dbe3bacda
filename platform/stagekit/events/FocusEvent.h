/*
 * Holds a focus change: the standard event flags plus the other object involved, whether Shift was
 * held and a key code. clone passes every constructor value to a new FocusEvent, so a copy keeps
 * the same related-object pointer and key state.
 */
#pragma once
// The keyboard focus moved between interactive objects.
#include "stagekit/events/Event.h"

namespace stagekit::display {
// Only a pointer to the object is stored, so a forward declaration is enough here.
class InteractiveObject;
}

namespace stagekit::events {

class FocusEvent : public Event {
public:
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";
    static constexpr const char* KEY_FOCUS_CHANGE = "keyFocusChange";
    static constexpr const char* MOUSE_FOCUS_CHANGE = "mouseFocusChange";

    // Focus events bubble by default and are not cancelable unless the caller asks.
    explicit FocusEvent(std::string type, bool bubbles = true, bool cancelable = false,
                        display::InteractiveObject* relatedObject = nullptr, bool shiftKey = false,
                        int keyCode = 0)
        : Event(std::move(type), bubbles, cancelable),
          relatedObject(relatedObject),
          shiftKey(shiftKey),
          keyCode(keyCode) {}

    // focusIn: the object that lost the focus; focusOut: the one gaining it.
    display::InteractiveObject* relatedObject;
    bool shiftKey;
    int keyCode;

    // relatedObject is a plain pointer, so the copy points at the same object and owns nothing.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FocusEvent>(type, bubbles, cancelable, relatedObject, shiftKey, keyCode);
    }
};

}  // namespace stagekit::events
