#pragma once
// Text typed by the user ("textInput"), in UTF-8, sent to the focused object.
#include "stagekit/events/Event.h"

namespace stagekit::events {

class TextEvent : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";
    static constexpr const char* LINK = "link";

    explicit TextEvent(std::string type, bool bubbles = true, bool cancelable = false,
                       std::string textValue = "")
        : Event(std::move(type), bubbles, cancelable), text(std::move(textValue)) {}

    std::string text;

    std::shared_ptr<Event> clone() const override {
        return std::make_shared<TextEvent>(type, bubbles, cancelable, text);
    }
};

}  // namespace stagekit::events
