#pragma once
// An application-layer event: a list of listeners for one kind of
// notification (the preloader's progress, the application's exit, ...).
//
//   app.onExit.add([](int code) { ... });
//   app.onExit.add(listener, /*once*/ true, /*priority*/ 10);
//
// Listeners run by priority (higher first), equal priorities in the order they
// were added. A listener may add or remove listeners while the event is being
// dispatched: one added then waits for the next dispatch, one removed is not
// called any more. A listener may cancel() the event, which stops the
// dispatch; the dispatcher reads canceled() afterwards (the exit event uses
// this to let a listener keep the program running).
#include <utility>
#include <vector>

#include "runtime/Func.h"

namespace hostkit::app {

template <class Sig>
class Event;

template <class... A>
class Event<void(A...)> {
public:
    using Listener = runtime::Func<void(A...)>;

    void add(const Listener& listener, bool once = false, int priority = 0) {
        if (!listener) return;
        auto it = entries_.begin();
        while (it != entries_.end() && it->priority >= priority) ++it;
        entries_.insert(it, Entry{listener, once, priority, ++serial_});
    }
    // Removes the first listener equal to this one; a no-op when absent.
    void remove(const Listener& listener) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->listener == listener) {
                entries_.erase(it);
                return;
            }
        }
    }
    void removeAll() { entries_.clear(); }
    bool has(const Listener& listener) const {
        for (const Entry& e : entries_)
            if (e.listener == listener) return true;
        return false;
    }
    std::size_t size() const { return entries_.size(); }

    void cancel() { canceled_ = true; }
    bool canceled() const { return canceled_; }

    void dispatch(A... args) {
        canceled_ = false;
        std::vector<Entry> now = entries_;
        for (const Entry& e : now) {
            if (!present(e.serial)) continue;
            if (e.once) eraseSerial(e.serial);
            e.listener(args...);
            if (canceled_) break;
        }
    }

private:
    struct Entry {
        Listener listener;
        bool once;
        int priority;
        unsigned long serial;
    };
    bool present(unsigned long serial) const {
        for (const Entry& e : entries_)
            if (e.serial == serial) return true;
        return false;
    }
    void eraseSerial(unsigned long serial) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->serial == serial) {
                entries_.erase(it);
                return;
            }
        }
    }

    std::vector<Entry> entries_;
    unsigned long serial_ = 0;
    bool canceled_ = false;
};

}  // namespace hostkit::app
