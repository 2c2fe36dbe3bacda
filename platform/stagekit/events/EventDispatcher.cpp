/*
 * Keeps each dispatcher's listeners per type, ordered by descending priority, and runs them for
 * dispatched and broadcast events. For the broadcast types, a process-wide list per type holds
 * every dispatcher that has a listener for it. updateBroadcast after each add or remove, and the
 * destructor, keep those lists in step. dispatchEvent fixes the parent chain, then runs capture
 * from the root down, the target, and bubbling back up, each step through invokeListeners.
 * broadcast instead sends a fresh AT_TARGET event to each listed dispatcher, in the order they
 * joined.
 */
#include "stagekit/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>

namespace stagekit::events {

namespace {

// Matched by string comparison in isBroadcastType.
const char* const kBroadcastTypes[] = {Event::ENTER_FRAME, Event::EXIT_FRAME, Event::RENDER, Event::ACTIVATE,
                                       Event::DEACTIVATE};

// Dispatchers listening for one broadcast type, in the order they began to.
struct BroadcastList {
    std::vector<EventDispatcher*> order;
    std::unordered_set<EventDispatcher*> members;
    // The set rejects a repeat, so a dispatcher appears in order at most once and keeps its first
    // position.
    void add(EventDispatcher* d) {
        if (members.insert(d).second) order.push_back(d);
    }
    void remove(EventDispatcher* d) {
        // order is searched only when the set held the dispatcher, so removing a non-member does
        // nothing.
        if (members.erase(d)) order.erase(std::find(order.begin(), order.end(), d));
    }
};

std::unordered_map<std::string, BroadcastList>& broadcastLists() {
    // Never destroyed: display objects may outlive static destruction order.
    static auto* lists = new std::unordered_map<std::string, BroadcastList>();
    return *lists;
}

}  // namespace

// Flags every record as removed, so a snapshot copy still being iterated skips them.
EventDispatcher::~EventDispatcher() {
    for (auto& [type, list] : listeners_) {
        if (isBroadcastType(type)) {
            auto& lists = broadcastLists();
            // find rather than operator[], so destruction never creates a list entry.
            auto it = lists.find(type);
            if (it != lists.end()) it->second.remove(this);
        }
        for (auto& r : list) r->removed = true;
    }
}

bool EventDispatcher::isBroadcastType(const std::string& type) {
    for (const char* t : kBroadcastTypes)
        if (type == t) return true;
    return false;
}

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener, bool useCapture,
                                       int priority, bool useWeakReference) {
    (void)useWeakReference;
    // Through this overload a registration is always strong, with an empty guard.
    addListenerRecord(type, listener, useCapture, priority, false, {});
}

void EventDispatcher::addListenerRecord(const std::string& type, const Listener& listener, bool useCapture,
                                        int priority, bool weak, std::weak_ptr<const void> guard) {
    if (!listener) return;
    auto& list = listeners_[type];
    // A repeat is matched on listener and phase only: the first registration and its priority
    // stay.
    for (auto& r : list)
        if (r->useCapture == useCapture && r->listener == listener) return;
    auto rec = std::make_shared<Record>();
    rec->listener = listener;
    rec->useCapture = useCapture;
    rec->priority = priority;
    rec->weak = weak;
    rec->guard = std::move(guard);
    // After every record of the same or higher priority.
    auto pos = std::find_if(list.begin(), list.end(), [&](auto& r) { return r->priority < priority; });
    list.insert(pos, std::move(rec));
    updateBroadcast(type);
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener,
                                          bool useCapture) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto r = list.begin(); r != list.end(); ++r) {
        // Only the first match is removed; the flag lets a snapshot already being iterated skip
        // it.
        if ((*r)->useCapture == useCapture && (*r)->listener == listener) {
            (*r)->removed = true;
            list.erase(r);
            break;
        }
    }
    // An emptied list is erased, so hasEventListener and updateBroadcast see no listener for the
    // type.
    if (list.empty()) listeners_.erase(it);
    updateBroadcast(type);
}

void EventDispatcher::updateBroadcast(const std::string& type) {
    if (!isBroadcastType(type)) return;
    auto& bl = broadcastLists()[type];
    if (hasEventListener(type))
        bl.add(this);
    else
        bl.remove(this);
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    auto it = listeners_.find(type);
    return it != listeners_.end() && !it->second.empty();
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    // Walks this object, then each eventParent in turn.
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invokeListeners(Event& event, bool capturePhase) {
    auto it = listeners_.find(event.type);
    if (it == listeners_.end()) return;
    // A snapshot: additions wait for the next event, removals are seen
    // through each record's flag.
    RecordList snapshot = it->second;
    bool droppedWeak = false;
    event.currentTarget = this;
    for (auto& rec : snapshot) {
        if (rec->removed || rec->useCapture != capturePhase) continue;
        if (rec->weak) {
            // The lock keeps the guarded object alive through the call; once it has expired, the
            // record is flagged and purged below.
            auto keep = rec->guard.lock();
            if (!keep) {
                rec->removed = true;
                droppedWeak = true;
                continue;
            }
            Listener fn = rec->listener;
            fn(event);
        } else {
            Listener fn = rec->listener;  // the record may go away inside the call
            fn(event);
        }
        // Set again after each call, since a listener may reuse the event in a nested dispatch
        // that changes it.
        event.currentTarget = this;
        // stopPropagation alone does not end this loop; only the callers check it.
        if (event.isImmediatePropagationStopped()) break;
    }
    if (droppedWeak) {
        // Looked up again because listeners may have changed the map during the calls.
        auto again = listeners_.find(event.type);
        if (again != listeners_.end()) {
            auto& list = again->second;
            list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return r->removed; }),
                       list.end());
            if (list.empty()) listeners_.erase(again);
            updateBroadcast(event.type);
        }
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    event.resetDispatch();
    event.target = this;
    // The parent chain, fixed at the start: moving objects during the
    // dispatch does not change who receives it.
    std::vector<std::shared_ptr<EventDispatcher>> hold;
    std::vector<EventDispatcher*> chain;
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) {
        chain.push_back(p);
        // Keeps each ancestor alive for the dispatch when it is shared-owned.
        hold.push_back(p->weak_from_this().lock());
    }
    auto self = weak_from_this().lock();

    event.eventPhase = EventPhase::CAPTURING_PHASE;
    // The chain is stored target-upward, so the reverse runs root first and the target's parent
    // last.
    for (auto it = chain.rbegin(); it != chain.rend() && !event.isPropagationStopped(); ++it)
        (*it)->invokeListeners(event, true);

    if (!event.isPropagationStopped()) {
        event.eventPhase = EventPhase::AT_TARGET;
        // Only non-capture listeners run at the target.
        invokeListeners(event, false);
    }

    if (event.bubbles) {
        event.eventPhase = EventPhase::BUBBLING_PHASE;
        for (auto* p : chain) {
            if (event.isPropagationStopped()) break;
            p->invokeListeners(event, false);
        }
    }
    event.currentTarget = nullptr;
    event.eventPhase = EventPhase::NONE;
    // False only when preventDefault was called on a cancelable event.
    return !event.isDefaultPrevented();
}

void EventDispatcher::broadcast(const std::string& type) {
    auto& lists = broadcastLists();
    auto it = lists.find(type);
    if (it == lists.end()) return;
    std::vector<EventDispatcher*> snapshot = it->second.order;
    for (EventDispatcher* d : snapshot) {
        // Skip one that stopped listening or went away during the broadcast.
        auto& current = lists[type];
        // Membership is checked again before each one, because earlier listeners may have removed
        // it.
        if (!current.members.count(d)) continue;
        auto keep = d->weak_from_this().lock();
        // A fresh event per dispatcher, so one listener's stop calls never affect the others.
        Event e(type);
        e.target = d;
        e.eventPhase = EventPhase::AT_TARGET;
        d->invokeListeners(e, false);
    }
}

}  // namespace stagekit::events
