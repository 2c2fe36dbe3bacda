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
    // A snapshot, so hooks added or removed by a hook take effect next frame.
    std::vector<Hook> now = hooks();
    for (const Hook& hook : now) hook();
}

}  // namespace hostkit::app::FrameHooks
