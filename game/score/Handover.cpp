#include "game/score/Handover.h"

#include <list>
#include <mutex>

#include "hostkit/app/FrameHooks.h"

namespace score {

namespace {

struct Waiting {
    std::mutex mutex;
    std::list<std::function<std::function<void()>()>> pending;
    std::once_flag hooked;
};

// Never destroyed: mailboxes may still be filled while the program exits.
Waiting& store() {
    static Waiting* w = new Waiting;
    return *w;
}

}  // namespace

void Handover::add(Pending pending) {
    Waiting& w = store();
    std::call_once(w.hooked, [] { hostkit::app::FrameHooks::add(&Handover::deliver); });
    std::lock_guard<std::mutex> guard(w.mutex);
    w.pending.push_back(std::move(pending));
}

void Handover::deliver() {
    Waiting& w = store();
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> guard(w.mutex);
            for (auto it = w.pending.begin(); it != w.pending.end(); ++it) {
                call = (*it)();
                if (call) {
                    // Out of the list before it runs: it can never run twice.
                    w.pending.erase(it);
                    break;
                }
            }
        }
        if (!call) return;
        call();
    }
}

std::size_t Handover::waiting() {
    Waiting& w = store();
    std::lock_guard<std::mutex> guard(w.mutex);
    return w.pending.size();
}

}  // namespace score
