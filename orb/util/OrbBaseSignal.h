#pragma once
// A signal: an ordered list of listeners that a dispatch calls with the same
// arguments, in registration order.
//
// The list may change during a dispatch. A listener added then is called in
// the same dispatch, after the others. A removal asked for then is applied
// when the outermost dispatch ends: the removed listener is still called if
// its turn has not come, and every listener that was not removed is called,
// also when a listener dispatches the same signal again (nested dispatches
// never shift the list under a running one). A listener that throws ends the
// dispatch, but the signal is not left half-dispatching: pending removals
// are applied on the way out.
#include <cstddef>
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/util/IOrbSignal.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSignalHandler.h"
#include "runtime/Exception.h"
#include "runtime/Func.h"

namespace orb::util {

template <class... Args>
class OrbBaseSignal : public IOrbSignal, public std::enable_shared_from_this<OrbBaseSignal<Args...>> {
    ORB_CLASS(OrbBaseSignal, void)

    // A new signal has no listeners.
    void construct() {}

    using Listener = runtime::Func<void(Args...)>;
    using Handler = OrbSignalHandler<Listener>;

    void add(const Listener& listener) {
        if (!listener) return;
        registerListener(listener, false);
    }
    void addOnce(const Listener& listener) {
        if (!listener) return;
        registerListener(listener, true);
    }

    std::shared_ptr<Handler> registerListener(const Listener& listener, bool dispatchOnce) {
        if (auto h = getHandler(listener)) {
            if (h->dispatchOnce == dispatchOnce) return h;
            throw runtime::Exception(
                "You cannot addOnce() then add() the same listener without removing the relationship first.");
        }
        auto h = std::make_shared<Handler>(listener, dispatchOnce);
        handlers.push_back(h);
        return h;
    }

    std::shared_ptr<Handler> getHandler(const Listener& listener) const {
        for (const auto& h : handlers)
            if (h->listener == listener) return h;
        return nullptr;
    }

    bool has(const Listener& listener) const { return listener && getHandler(listener) != nullptr; }

    void remove(const Listener& l) {
        if (!l) return;
        Listener listener = l;  // the argument may be a handler's own listener
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            if (!(handlers[i]->listener == listener)) continue;
            auto h = handlers[i];
            if (processingListeners) {
                pendingRemove.push_back(h);
            } else {
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                h->destroy();
            }
            return;
        }
    }

    void removeAll() {
        for (std::size_t i = 0; i < handlers.size(); ++i) remove(handlers[i]->listener);
    }

    void destroy() override {
        OrbDestroyUtil::destroyArray(handlers);
        handlers.clear();
        pendingRemove.clear();
        _destroyed = true;
    }

    void dispatch(Args... args) {
        if (_destroyed) return;
        // A listener may drop the last reference to this signal.
        auto keep = this->weak_from_this().lock();
        ++_depth;
        processingListeners = true;
        struct End {
            OrbBaseSignal* s;
            ~End() { s->endDispatch(); }
        } end{this};
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            auto h = handlers[i];
            if (!h->listener) continue;
            h->listener(args...);
            if (_destroyed) return;
            if (h->dispatchOnce) remove(h->listener);
        }
    }

    std::size_t numListeners() const { return handlers.size(); }

    std::vector<std::shared_ptr<Handler>> handlers;
    std::vector<std::shared_ptr<Handler>> pendingRemove;
    // True while a dispatch is calling listeners.
    bool processingListeners = false;

private:
    void endDispatch() {
        if (--_depth > 0) return;
        processingListeners = false;
        if (_destroyed) return;
        for (std::size_t i = 0; i < pendingRemove.size(); ++i) {
            auto h = pendingRemove[i];
            remove(h->listener);
        }
        if (!pendingRemove.empty()) pendingRemove.clear();
    }

    int _depth = 0;
    bool _destroyed = false;
};

}  // namespace orb::util
