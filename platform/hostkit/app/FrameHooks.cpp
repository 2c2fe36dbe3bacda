#include "hostkit/app/FrameHooks.h"

#include <vector>

namespace hostkit::app::FrameHooks {

namespace {
std::vector<Hook>& hooks() {
    static auto* h = new std::vector<Hook>();
    return *h;
}
}  // namespace

void add(const Hook& hook) {
    if (hook) hooks().push_back(hook);
}

void remove(const Hook& hook) {
    auto& h = hooks();
    for (auto it = h.begin(); it != h.end(); ++it) {
        if (*it == hook) {
            h.erase(it);
            return;
        }
    }
}

void runAll() {
    // A snapshot: a hook added during the run waits for the next frame, and a
    // hook removed during the run is not called any more.
    std::vector<Hook> now = hooks();
    for (const Hook& hook : now) {
        bool present = false;
        for (const Hook& h : hooks()) present = present || h == hook;
        if (present) hook();
    }
}

}  // namespace hostkit::app::FrameHooks
