/*
 * Carries whether the window is now in full screen and whether that mode is interactive. clone
 * copies both flags into a new event.
 */
#pragma once
// The window entered or left full screen.
#include "stagekit/events/Event.h"

namespace stagekit::events {

class FullScreenEvent : public Event {
public:
    static constexpr const char* FULL_SCREEN = "fullScreen";

    // Unlike focus events, this one does not bubble by default.
    explicit FullScreenEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             bool fullScreen = false, bool interactive = false)
        : Event(std::move(type), bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

    bool fullScreen;
    bool interactive;

    std::shared_ptr<Event> clone() const override {
        return std::make_shared<FullScreenEvent>(type, bubbles, cancelable, fullScreen, interactive);
    }
};

}  // namespace stagekit::events
