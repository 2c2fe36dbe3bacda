/*
 * Implements the tween manager. update advances each active tween and collects those that
 * finished, then calls finish on them after the whole pass, so end rules such as removal do not
 * reshape the list while it is being walked. add, remove and clear maintain the list, and tween
 * builds a VarTween bound to this manager. construct subscribes clear to the preStateSwitch
 * signal, and both destroy and the destructor unsubscribe it.
 */
#include "orb/tweens/OrbTweenManager.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::tweens {

void OrbTweenManager::construct() {
    _tweens.clear();
    OrbBasic::construct();
    set_visible(false);
    // The subscription is made only if the signals front end exists at construction.
    if (OrbG::signals) OrbG::signals->preStateSwitch->add({this, &OrbTweenManager::clear});
}

OrbTweenManager::~OrbTweenManager() {
    if (OrbG::signals) OrbG::signals->preStateSwitch->remove({this, &OrbTweenManager::clear});
}

void OrbTweenManager::update(double elapsed) {
    // Stays without storage unless a tween finishes in this step.
    std::vector<std::shared_ptr<OrbTween>> finished;
    // The length is read again after every tween: callbacks may add or remove.
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        // t is a copy, so the tween stays alive even if a callback removes it from the list.
        auto t = _tweens[i];
        if (!t || !t->active) continue;
        t->update(elapsed);
        if (t->finished) finished.push_back(t);
    }
    // finish on a ONCE tween calls remove, which swaps the last tween into its slot; finished
    // holds its own pointers, so this loop is unaffected.
    for (std::size_t i = 0; i < finished.size(); ++i) finished[i]->finish();
}

std::shared_ptr<OrbTween> OrbTweenManager::add(const std::shared_ptr<OrbTween>& tween, bool start) {
    if (!tween) return nullptr;
    _tweens.push_back(tween);
    if (start) tween->start();
    return tween;
}

std::shared_ptr<OrbTween> OrbTweenManager::remove(const std::shared_ptr<OrbTween>& tween, bool destroy) {
    if (!tween) return nullptr;
    tween->set_active(false);
    if (destroy) tween->destroy();
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        if (_tweens[i] != tween) continue;
        // Order is not kept: the last tween fills the gap, and only the first match is removed.
        _tweens[i] = _tweens.back();
        _tweens.pop_back();
        break;
    }
    return tween;
}

void OrbTweenManager::clear() {
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        auto t = _tweens[i];
        if (!t) continue;
        t->set_active(false);
        t->destroy();
    }
    _tweens.clear();
}

std::shared_ptr<misc::VarTween> OrbTweenManager::tween(const runtime::Dynamic& object,
                                                       const runtime::Dynamic& values, double duration,
                                                       OrbTweenOptionsRef options) {
    auto t = misc::VarTween::make(std::move(options), self<OrbTweenManager>());
    t->tween(object, values, duration);
    add(t);
    return t;
}

void OrbTweenManager::destroy() {
    OrbBasic::destroy();
    if (OrbG::signals) OrbG::signals->preStateSwitch->remove({this, &OrbTweenManager::clear});
}

RUNTIME_REGISTRATION(orb_tweens_OrbTweenManager) {
    runtime::Type::define<OrbTweenManager>("orb.tweens.OrbTweenManager");
}

}  // namespace orb::tweens
