/*
 * Runs a timer's life cycle. start enters the timer into its manager once and resets its counters.
 * The manager calls update to count completed loops, then onLoopFinished to run the callback.
 * cancel takes the timer out of the manager again, and _inManager prevents double adds and stray
 * removes. The manager is held weakly, and construct falls back to globalManager.
 */
#include "orb/util/OrbTimer.h"

#include <cmath>
#include <cstdlib>

#include "orb/util/OrbTimerManager.h"
#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::util {

std::shared_ptr<OrbTimerManager> OrbTimer::globalManager;

void OrbTimer::construct(std::shared_ptr<OrbTimerManager> m) { manager = m ? m : globalManager; }

std::shared_ptr<OrbTimer> OrbTimer::start(double t, Callback callback, int n) {
    auto m = manager.lock();
    if (m && !_inManager) {
        m->add(shared_from_this());
        _inManager = true;
    }
    // Negative times and loop counts are taken as their size: start(-2, f, -3) runs loops of 2
    // seconds, 3 times.
    time = std::fabs(t);
    loops = n < 0 ? -n : n;
    active = true;
    finished = false;
    onComplete = std::move(callback);
    _timeCounter = 0;
    _loopsCounter = 0;
    return shared_from_this();
}

void OrbTimer::update(double elapsed) {
    _timeCounter += elapsed;
    // Example: with time 0.5 and a counter at 0 in a single update of 1.2, two loops complete and
    // 0.2 carries over.
    while (_timeCounter >= time && active && !finished) {
        _timeCounter -= time;
        _loopsCounter += 1;
        if (loops > 0 && _loopsCounter >= loops) finished = true;
        // An endless zero-length timer would never use up the counter: one
        // loop per update.
        if (time <= 0 && loops == 0) break;
    }
}

void OrbTimer::cancel() {
    finished = true;
    active = false;
    auto m = manager.lock();
    if (m && _inManager) {
        m->remove(shared_from_this());
        _inManager = false;
    }
}

void OrbTimer::onLoopFinished() {
    // Cancelling before the callback clears _inManager, so a start() made from inside the callback
    // enters the manager again.
    if (finished) cancel();
    if (onComplete) onComplete(shared_from_this());
}

// Only the callback is dropped; counters, flags and manager membership stay.
void OrbTimer::destroy() { onComplete = nullptr; }

RUNTIME_REGISTRATION(orb_util_OrbTimer) {
    runtime::Type::define<OrbTimer>("orb.util.OrbTimer")
        .field("time", &OrbTimer::time)
        .field("loops", &OrbTimer::loops)
        .field("active", &OrbTimer::active)
        .field("finished", &OrbTimer::finished);
}

}  // namespace orb::util
