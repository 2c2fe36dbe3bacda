/*
 * Carries the game-input device the event is about, held by shared pointer. The device stays alive
 * as long as any copy of the event holds it.
 */
#pragma once
// A game-input device was added to or removed from the device list.
#include <memory>

#include "stagekit/events/Event.h"

namespace stagekit::ui {
class GameInputDevice;
}

namespace stagekit::events {

class GameInputEvent : public Event {
public:
    static constexpr const char* DEVICE_ADDED = "deviceAdded";
    static constexpr const char* DEVICE_REMOVED = "deviceRemoved";
    static constexpr const char* DEVICE_UNUSABLE = "deviceUnusable";

    // The device comes before the flags here, unlike the other events, and the event does not
    // bubble by default.
    GameInputEvent(std::string type, std::shared_ptr<ui::GameInputDevice> dev, bool bubbles = false,
                   bool cancelable = false)
        : Event(std::move(type), bubbles, cancelable), device(std::move(dev)) {}

    std::shared_ptr<ui::GameInputDevice> device;

    // The copy shares the same device object rather than duplicating it.
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<GameInputEvent>(type, device, bubbles, cancelable);
    }
};

}  // namespace stagekit::events
