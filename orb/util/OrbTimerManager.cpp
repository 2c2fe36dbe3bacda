/*
 * Keeps the timers, advances them each update and runs their callbacks. construct hooks clear into
 * the preStateSwitch signal, so a state switch drops every timer. The destructor and destroy
 * unhook it again. update works in two passes: it first advances each eligible timer and gathers
 * those whose loop count changed, then calls onLoopFinished on each. Callbacks can cancel timers,
 * which removes them from _timers, or start timers, which adds them. Running the callbacks only
 * after the loop keeps the vector from changing while it is walked.
 */
#include "orb/util/OrbTimerManager.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbArrayUtil.h"
#include "orb/util/OrbTimer.h"
#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::util {

void OrbTimerManager::construct() {
    _timers.clear();
    OrbBasic::construct();
    set_visible(false);
    if (OrbG::signals) OrbG::signals->preStateSwitch->add({this, &OrbTimerManager::clear});
}

OrbTimerManager::~OrbTimerManager() {
    if (OrbG::signals) OrbG::signals->preStateSwitch->remove({this, &OrbTimerManager::clear});
}

void OrbTimerManager::add(const std::shared_ptr<OrbTimer>& timer) { _timers.push_back(timer); }

void OrbTimerManager::remove(const std::shared_ptr<OrbTimer>& timer) {
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i] != timer) continue;
        // Swap with the last entry and pop, so the order of the remaining timers is not kept.
        _timers[i] = _timers.back();
        _timers.pop_back();
        return;
    }
}

void OrbTimerManager::clear() {
    // A dropped timer is stopped and leaves the list for good, so a later
    // start() enters it again instead of leaving it unadvanced.
    for (auto& t : _timers) {
        t->_inManager = false;
        t->active = false;
    }
    OrbArrayUtil::clearArray(_timers);
}

void OrbTimerManager::update(double elapsed) {
    std::vector<std::shared_ptr<OrbTimer>> looped;
    for (std::size_t i = 0; i < _timers.size(); ++i) {
        // A copy of the shared pointer keeps the timer alive even if the vector changes.
        auto t = _timers[i];
        // The negated test also skips a NaN time, which compares false with 0.
        if (!t->active || t->finished || !(t->time >= 0)) continue;
        const int before = t->_loopsCounter;
        t->update(elapsed);
        if (t->_loopsCounter != before) looped.push_back(t);
    }
    for (std::size_t i = 0; i < looped.size(); ++i) looped[i]->onLoopFinished();
}

void OrbTimerManager::destroy() {
    clear();
    if (OrbG::signals) OrbG::signals->preStateSwitch->remove({this, &OrbTimerManager::clear});
    OrbBasic::destroy();
}

RUNTIME_REGISTRATION(orb_util_OrbTimerManager) {
    runtime::Type::define<OrbTimerManager>("orb.util.OrbTimerManager");
}

}  // namespace orb::util
