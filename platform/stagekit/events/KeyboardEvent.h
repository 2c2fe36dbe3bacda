#pragma once
// A key went down or up. keyCode follows the display layer's table (Enter 13,
// Shift 16, Escape 27, Space 32, arrows 37-40, digits 48-57, letters 65-90);
// charCode is the character typed (0 for none).
#include "stagekit/events/Event.h"

namespace stagekit::events {

class KeyboardEvent : public Event {
public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";

    explicit KeyboardEvent(std::string type, bool bubbles = true, bool cancelable = false,
                           int charCodeValue = 0, int keyCodeValue = 0, int keyLocationValue = 0,
                           bool ctrlKeyValue = false, bool altKeyValue = false, bool shiftKeyValue = false)
        : Event(std::move(type), bubbles, cancelable),
          charCode(charCodeValue),
          keyCode(keyCodeValue),
          keyLocation(keyLocationValue),
          ctrlKey(ctrlKeyValue),
          altKey(altKeyValue),
          shiftKey(shiftKeyValue) {}

    int charCode;
    int keyCode;
    // 0 standard, 1 left, 2 right, 3 numeric keypad.
    int keyLocation;
    bool ctrlKey;
    bool altKey;
    bool shiftKey;
    bool commandKey = false;

    std::shared_ptr<Event> clone() const override {
        auto e = std::make_shared<KeyboardEvent>(type, bubbles, cancelable, charCode, keyCode, keyLocation,
                                                 ctrlKey, altKey, shiftKey);
        e->commandKey = commandKey;
        return e;
    }
};

}  // namespace stagekit::events
