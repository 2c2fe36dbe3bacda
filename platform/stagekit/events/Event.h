#pragma once
// An event: its type, how it travels (bubbles, cancelable) and where it is.
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace stagekit::events {

class EventDispatcher;

enum class EventPhase { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

class Event : public runtime::Object {
public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* EXIT_FRAME = "exitFrame";
    static constexpr const char* ID3 = "id3";
    static constexpr const char* INIT = "init";
    static constexpr const char* OPEN = "open";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RENDER = "render";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* UNLOAD = "unload";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    ~Event() override = default;

    std::string type;
    bool bubbles;
    bool cancelable;
    // The object the event was dispatched to, and the one whose listeners
    // run now; set by the dispatch, null before it.
    EventDispatcher* target = nullptr;
    EventDispatcher* currentTarget = nullptr;
    EventPhase eventPhase = EventPhase::NONE;

    // Marks the default action as cancelled (only for a cancelable event).
    void preventDefault() {
        if (cancelable) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    // No further objects receive the event; the current one finishes.
    void stopPropagation() { stopped_ = true; }
    // Not even the remaining listeners of the current object are called.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool isPropagationStopped() const { return stopped_; }
    bool isImmediatePropagationStopped() const { return stoppedNow_; }

    // A fresh copy with the same type and data, ready to be dispatched again.
    virtual std::shared_ptr<Event> clone() const {
        return std::make_shared<Event>(type, bubbles, cancelable);
    }

    // The target cast to a class (null when it is not one).
    template <class T>
    T* targetAs() const {
        return dynamic_cast<T*>(target);
    }

private:
    friend class EventDispatcher;
    void resetDispatch() {
        stopped_ = stoppedNow_ = false;
        target = currentTarget = nullptr;
        eventPhase = EventPhase::NONE;
    }
    bool defaultPrevented_ = false;
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

}  // namespace stagekit::events
