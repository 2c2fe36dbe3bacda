#pragma once
// Listeners by event type, with capture flag, priority and weak registrations.
//
// A listener may add or remove listeners (itself included) while an event is
// being dispatched: a removed listener that has not run yet is not called,
// every listener still registered is, and one added during the dispatch waits
// for the next event. Higher priorities run first; equal ones in the order of
// registration. Registering the same listener for the same type and phase
// twice keeps the first registration.
//
// Display objects extend the dispatch to their parent chain: the capture phase
// runs from the root down to the target's parent, then the target, then (for
// bubbling events) the ancestors back up.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Func.h"
#include "runtime/Object.h"
#include "stagekit/events/Event.h"

namespace stagekit::events {

class EventDispatcher : public runtime::Object, public std::enable_shared_from_this<EventDispatcher> {
public:
    using Listener = runtime::Func<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // useWeakReference with a listener bound to a shared object through the
    // template below lets the object die while registered; with a plain
    // Func the flag is recorded but the Func keeps what it holds.
    void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);

    // A method of a shared object; with useWeakReference the registration does
    // not keep the object alive, and is dropped once the object is gone.
    // It compares equal to Listener(obj, method) and Listener(obj.get(), method).
    template <class T>
    void addEventListener(const std::string& type, const std::shared_ptr<T>& obj, void (T::*method)(Event&),
                          bool useCapture = false, int priority = 0, bool useWeakReference = false) {
        if (!useWeakReference) {
            addEventListener(type, Listener(obj, method), useCapture, priority, false);
            return;
        }
        addListenerRecord(type, Listener(obj.get(), method), useCapture, priority, true,
                          std::weak_ptr<const void>(std::static_pointer_cast<const void>(obj)));
    }

    void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // True when this object or an ancestor listens for the type.
    bool willTrigger(const std::string& type) const;

    // Dispatches to this object (and its parent chain for display objects).
    // Returns false when a listener prevented the default.
    virtual bool dispatchEvent(Event& event);
    bool dispatchEvent(const std::shared_ptr<Event>& event) { return event ? dispatchEvent(*event) : true; }

    // The next object up for capture and bubbling (a display object's parent).
    virtual EventDispatcher* eventParent() const { return nullptr; }

    // Runs this object's listeners of one phase only (used by the dispatch
    // and by broadcasts such as "enterFrame").
    void invokeListeners(Event& event, bool capturePhase);

    // Broadcast types ("enterFrame", "exitFrame", "render", "activate",
    // "deactivate") reach every dispatcher that listens for them; these
    // give that list. broadcast() sends a fresh event of the type to each.
    static bool isBroadcastType(const std::string& type);
    static void broadcast(const std::string& type);

private:
    struct Record {
        Listener listener;
        bool useCapture;
        int priority;
        bool weak;
        std::weak_ptr<const void> guard;
        bool removed = false;
    };
    using RecordList = std::vector<std::shared_ptr<Record>>;

    void addListenerRecord(const std::string& type, const Listener& listener, bool useCapture, int priority,
                           bool weak, std::weak_ptr<const void> guard);
    void updateBroadcast(const std::string& type);

    std::unordered_map<std::string, RecordList> listeners_;
};

}  // namespace stagekit::events
