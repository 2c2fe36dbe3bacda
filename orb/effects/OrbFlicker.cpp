#include "orb/effects/OrbFlicker.h"

#include <limits>
#include <vector>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::effects {

util::OrbPool<OrbFlicker>& OrbFlicker::_pool() {
    // Lives to the end of the process: timers may still call pooled flickers.
    static auto* pool = new util::OrbPool<OrbFlicker>();
    return *pool;
}

std::unordered_map<const OrbObject*, std::shared_ptr<OrbFlicker>>& OrbFlicker::_boundObjects() {
    static auto* bound = new std::unordered_map<const OrbObject*, std::shared_ptr<OrbFlicker>>();
    return *bound;
}

void OrbFlicker::listenToStateSwitches() {
    static const void* listened = nullptr;
    if (!OrbG::signals || !OrbG::signals->preStateSwitch) return;
    if (listened == OrbG::signals->preStateSwitch.get()) return;
    listened = OrbG::signals->preStateSwitch.get();
    OrbG::signals->preStateSwitch->add(&OrbFlicker::onStateSwitch);
}

void OrbFlicker::onStateSwitch() {
    // Every timer manager forgets its timers at a state switch, before or
    // after this listener runs; a flicker left bound would never end.
    std::vector<std::shared_ptr<OrbFlicker>> dropped;
    for (const auto& [object, f] : _boundObjects())
        if (f->timer && !f->timer->manager.expired()) dropped.push_back(f);
    for (const auto& f : dropped) f->stop();
}

std::shared_ptr<OrbFlicker> OrbFlicker::flicker(const std::shared_ptr<OrbObject>& object, double duration,
                                                double interval, bool endVisibility, bool forceRestart,
                                                Callback completionCallback, Callback progressCallback) {
    if (!object) return nullptr;
    auto& bound = _boundObjects();
    if (auto it = bound.find(object.get()); it != bound.end()) {
        if (!forceRestart) return it->second;
        stopFlickering(object);
    }
    if (interval <= 0) interval = OrbG::elapsed;
    listenToStateSwitches();
    auto f = _pool().get();
    f->start(object, duration, interval, endVisibility, std::move(completionCallback),
             std::move(progressCallback));
    bound[object.get()] = f;
    return f;
}

bool OrbFlicker::isFlickering(const std::shared_ptr<OrbObject>& object) {
    return object && _boundObjects().count(object.get()) > 0;
}

void OrbFlicker::stopFlickering(const std::shared_ptr<OrbObject>& object) {
    if (!object) return;
    auto& bound = _boundObjects();
    auto it = bound.find(object.get());
    if (it == bound.end()) return;
    auto f = it->second;
    f->stop();
}

void OrbFlicker::start(const std::shared_ptr<OrbObject>& object_, double duration_, double interval_,
                       bool endVisibility_, Callback completionCallback_, Callback progressCallback_) {
    object = object_;
    duration = duration_;
    interval = interval_;
    endVisibility = endVisibility_;
    completionCallback = std::move(completionCallback_);
    progressCallback = std::move(progressCallback_);
    // Truncated toward zero; a quotient that is no finite number (no step
    // length yet) saturates or gives 0 instead of being undefined.
    int loops = runtime::toInt(duration / interval);
    if (loops == std::numeric_limits<int>::min()) loops = -std::numeric_limits<int>::max();
    // A timer of length 0 runs all its loops in its first update; one loop
    // has the same toggles without counting up to two billion.
    if (!(interval > 0) && loops != 0) loops = loops < 0 ? -1 : 1;
    timer = util::OrbTimer::make();
    timer->start(interval, {this, &OrbFlicker::flickerProgress}, loops);
}

void OrbFlicker::flickerProgress(std::shared_ptr<util::OrbTimer> t) {
    if (!object || t != timer) return;
    object->set_visible(!object->visible);
    if (progressCallback) {
        Callback call = progressCallback;
        call(shared_from_this());
        // The callback may have stopped this flicker or started it anew.
        if (!object || t != timer) return;
    }
    if (t->loops > 0 && t->_loopsCounter == t->loops) {
        object->set_visible(endVisibility);
        if (completionCallback) {
            Callback call = completionCallback;
            call(shared_from_this());
            if (!object || t != timer) return;
        }
        release();
    }
}

void OrbFlicker::stop() {
    if (timer) timer->cancel();
    if (object) object->set_visible(true);
    release();
}

void OrbFlicker::release() {
    auto keep = shared_from_this();
    if (object) {
        auto& bound = _boundObjects();
        auto it = bound.find(object.get());
        if (it != bound.end() && it->second == keep) bound.erase(it);
    }
    _pool().put(keep);
}

void OrbFlicker::destroy() {
    object = nullptr;
    timer = nullptr;
    completionCallback = nullptr;
    progressCallback = nullptr;
}

RUNTIME_REGISTRATION(orb_effects_OrbFlicker) {
    runtime::Type::define<OrbFlicker>("orb.effects.OrbFlicker")
        .field("endVisibility", &OrbFlicker::endVisibility)
        .field("duration", &OrbFlicker::duration)
        .field("interval", &OrbFlicker::interval);
}

}  // namespace orb::effects
