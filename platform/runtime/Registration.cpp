#include "runtime/Registration.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace runtime::registration {

namespace {
struct Lists {
    std::recursive_mutex lock;
    std::vector<void (*)()> pending;
    std::atomic<bool> anyPending{false};
    bool running = false;
};
// Built on first use by the first list's static initialiser; never destroyed.
Lists& lists() {
    static auto* l = new Lists();
    return *l;
}
}  // namespace

bool add(void (*steps)()) {
    Lists& l = lists();
    std::lock_guard guard(l.lock);
    l.pending.push_back(steps);
    l.anyPending.store(true, std::memory_order_release);
    return true;
}

void runPending() {
    Lists& l = lists();
    if (!l.anyPending.load(std::memory_order_acquire)) return;
    std::lock_guard guard(l.lock);
    if (l.running) return;
    l.running = true;
    struct Done {
        Lists& l;
        ~Done() { l.running = false; }
    } done{l};
    // A list is taken off the queue before it runs, so a step that throws
    // never runs twice.
    while (!l.pending.empty()) {
        void (*steps)() = l.pending.front();
        l.pending.erase(l.pending.begin());
        steps();
    }
    l.anyPending.store(false, std::memory_order_release);
}

}  // namespace runtime::registration
