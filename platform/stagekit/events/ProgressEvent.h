/*
 * Carries two byte counts as doubles and does not bubble by default. clone passes both counts to a
 * new event of the same type.
 */
#pragma once
// Loading progress: bytes loaded so far and in total.
#include "stagekit/events/Event.h"

namespace stagekit::events {

class ProgressEvent : public Event {
public:
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* SOCKET_DATA = "socketData";

    explicit ProgressEvent(std::string type, bool bubbles = false, bool cancelable = false,
                           double bytesLoaded = 0, double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

    // Both default to 0, and nothing here keeps bytesLoaded at or below bytesTotal, so a ratio of
    // the two must allow for a zero total.
    double bytesLoaded;
    double bytesTotal;

    std::shared_ptr<Event> clone() const override {
        return std::make_shared<ProgressEvent>(type, bubbles, cancelable, bytesLoaded, bytesTotal);
    }
};

}  // namespace stagekit::events
