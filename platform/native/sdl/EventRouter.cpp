/*
 * Keeps one process-wide list of handlers for raw SDL events and offers each event to them in the
 * order they were added, stopping at the first that returns true.
 */
#include "native/sdl/EventRouter.h"

#include <SDL.h>

#include <vector>

namespace native::sdl::EventRouter {

namespace {
std::vector<Handler>& handlers() {
    static auto* h = new std::vector<Handler>();
    return *h;
}
bool present(const Handler& handler) {
    for (const Handler& h : handlers())
        if (h == handler) return true;
    return false;
}
}  // namespace

void add(const Handler& handler) {
    // Empty handlers and ones already listed are skipped, so a handler runs at most once per
    // event.
    if (handler && !present(handler)) handlers().push_back(handler);
}

void remove(const Handler& handler) {
    auto& h = handlers();
    for (auto it = h.begin(); it != h.end(); ++it) {
        if (*it == handler) {
            h.erase(it);
            return;
        }
    }
}

bool dispatch(const SDL_Event& event) {
    // A snapshot: handlers added now wait for the next event; removed ones are
    // skipped.
    std::vector<Handler> now = handlers();
    for (const Handler& h : now) {
        // A handler removed by an earlier handler during this same dispatch is no longer listed,
        // so it is not called.
        if (!present(h)) continue;
        if (h(event)) return true;
    }
    return false;
}

}  // namespace native::sdl::EventRouter
