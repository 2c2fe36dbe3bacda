/*
 * Implements the tween's timing cycle. construct resets the state and copies the options, and
 * start resets the clock and picks the delay for the coming run. The manager calls update each
 * step to advance the clock and compute scale; once update sets finished, the manager calls
 * finish. finish counts the run and, by the type's end rule, holds, removes, or restarts for a
 * loop or bounce. A HOLD or ONCE tween hands control to the next tween in its chain, and a restart
 * asked for while inactive waits until set_active is next called.
 */
#include "orb/tweens/OrbTween.h"

#include <algorithm>
#include <cmath>

#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Exception.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::tweens {

std::shared_ptr<OrbTweenManager> OrbTween::globalManager;

void OrbTween::construct(OrbTweenOptionsRef options, std::shared_ptr<OrbTweenManager> manager_) {
    active = false;
    duration = 0;
    scale = 0;
    executions = 0;
    startDelay = 0;
    loopDelay = 0;
    _secondsSinceStart = 0;
    _delayToUse = 0;
    _running = false;
    _waitingForRestart = false;
    // The parameter is replaced by the resolved record, so a null options becomes a fresh ONCE
    // record before *options->type is read.
    options = resolveTweenOptions(std::move(options));
    set_type(*options->type);
    onStart = options->onStart;
    onUpdate = options->onUpdate;
    onComplete = options->onComplete;
    ease = options->ease;
    set_startDelay(options->startDelay);
    set_loopDelay(options->loopDelay);
    // manager is weak; if globalManager is still null here the tween has no manager, and finish
    // then removes it from nowhere.
    manager = manager_ ? manager_ : globalManager;
}

std::shared_ptr<misc::VarTween> OrbTween::tween(const runtime::Dynamic& object,
                                                const runtime::Dynamic& values, double duration,
                                                OrbTweenOptionsRef options) {
    if (!globalManager) throw runtime::Exception("There is no global tween manager yet.");
    return globalManager->tween(object, values, duration, std::move(options));
}

OrbTweenOptionsRef OrbTween::resolveTweenOptions(OrbTweenOptionsRef options) {
    if (!options) options = std::make_shared<OrbTweenOptions>();
    if (!options->type) options->type = ONCE;
    return options;
}

std::shared_ptr<OrbTween> OrbTween::start() {
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    // executions counts finished runs, so the first run waits startDelay and each later run waits
    // loopDelay.
    _delayToUse = executions > 0 ? loopDelay : startDelay;
    // A zero duration leaves the tween inactive, so the manager never calls update on it, which
    // divides by duration.
    if (duration == 0) {
        set_active(false);
        return shared_from_this();
    }
    set_active(true);
    _running = false;
    finished = false;
    return shared_from_this();
}

void OrbTween::restart() {
    // While inactive, a restart only records the request; the next set_active call turns it into a
    // start.
    if (active) {
        start();
    } else {
        _waitingForRestart = true;
    }
}

bool OrbTween::set_active(bool value) {
    active = value;
    // start clears _waitingForRestart before it calls set_active, so this call cannot recurse.
    if (_waitingForRestart) restart();
    return value;
}

int OrbTween::set_type(int value) {
    if (value == 0) {
        type = ONCE;
        backward = false;
    } else {
        // REVERSE alone runs backward once and holds: 17.
        type = value == REVERSE ? HOLD | REVERSE : value;
        backward = (value & REVERSE) != 0;
    }
    return type;
}

double OrbTween::set_startDelay(std::optional<double> value) {
    // A negative delay becomes positive and an empty optional means 0; before the first run, the
    // delay in use follows the new start delay.
    const double d = std::fabs(value.value_or(0));
    if (executions == 0) _delayToUse = d;
    return startDelay = d;
}

double OrbTween::set_loopDelay(std::optional<double> value) {
    const double d = std::fabs(value.value_or(0));
    if (executions > 0) {
        // t1 is the time past the old delay and t2 the growth of the loop delay. Example: clock 3,
        // delay in use 1, loop delay raised from 1 to 2, duration 2: t1 = 2, t2 = 1, and the clock
        // becomes 3 with 2 now as the delay in use.
        const double t1 = std::max(0.0, _secondsSinceStart - _delayToUse);
        const double t2 = std::max(0.0, d - loopDelay);
        _delayToUse = d;
        // A tween without duration has no run to place the time in.
        _secondsSinceStart = (duration != 0 ? t1 / duration * duration : t1) + t2;
    }
    return loopDelay = d;
}

std::shared_ptr<OrbTween> OrbTween::setDelays(std::optional<double> startDelay_,
                                              std::optional<double> loopDelay_) {
    set_startDelay(startDelay_);
    set_loopDelay(loopDelay_);
    return shared_from_this();
}

void OrbTween::fire(const OrbTweenCallback& callback) {
    if (!callback) return;
    // A copy: the callback may destroy the tween, which drops the original.
    OrbTweenCallback call = callback;
    call(shared_from_this());
}

void OrbTween::update(double elapsed) {
    // The clock also runs during the delay; nothing is shown until it passes the delay.
    _secondsSinceStart += elapsed;
    const double delay = executions > 0 ? loopDelay : startDelay;
    if (delay > _secondsSinceStart) return;
    // Example: delay 0.5, duration 2, clock 1 and no ease gives scale 0.25, or 0.75 when backward.
    scale = std::max(0.0, _secondsSinceStart - delay) / duration;
    if (ease) scale = ease(scale);
    if (backward) scale = 1 - scale;
    // onStart fires once per run, because _running is cleared only by construct, start and
    // setVarsOnEnd.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        fire(onStart);
    }
    // The last step snaps scale to the exact end and raises finished instead of firing onUpdate;
    // the manager then calls finish.
    if (_secondsSinceStart >= delay + duration) {
        scale = backward ? 0 : 1;
        finished = true;
    } else {
        fire(onUpdate);
    }
}

void OrbTween::finish() {
    // The run is counted before onComplete fires, so the callback already sees it in executions.
    executions += 1;
    fire(onComplete);
    // REVERSE is masked off, so 17 is handled as HOLD and 24 as ONCE.
    const int kind = type & ~REVERSE;
    if (kind == HOLD || kind == ONCE) {
        onEnd();
        // The clock is set to startDelay + duration, past the end of the run.
        _secondsSinceStart = startDelay + duration;
        if (kind == ONCE) {
            // A ONCE tween is removed and destroyed by its manager, if that manager still exists.
            if (auto m = manager.lock()) m->remove(shared_from_this(), true);
        }
    } else if (kind == LOOP || kind == BOUNCE) {
        _secondsSinceStart = _delayToUse + std::fmod(_secondsSinceStart - _delayToUse, duration);
        scale = std::max(0.0, _secondsSinceStart - _delayToUse) / duration;
        if (ease && scale > 0 && scale < 1) scale = ease(scale);
        if (kind == BOUNCE) {
            // A bounce flips the direction for the next run, and the scale just computed is
            // mirrored to match.
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        // The tween is still active here, so restart runs start at once: the clock goes back to 0
        // and, since executions is now above 0, loopDelay becomes the delay; the scale set above
        // remains until the next update.
        restart();
    } else if (finished) {
        // A type without an end rule stops here, so its run is finished once
        // and not again after every later update.
        setVarsOnEnd();
    }
}

void OrbTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

void OrbTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

void OrbTween::processTweenChain() {
    // The chain is used once: its first tween is started and receives the rest, then this tween
    // drops its chain.
    if (!_chainedTweens || _chainedTweens->empty()) return;
    auto next = _chainedTweens->front();
    _chainedTweens->erase(_chainedTweens->begin());
    _nextTweenInChain = next;
    doNextTween(next);
    _chainedTweens = nullptr;
}

void OrbTween::doNextTween(const std::shared_ptr<OrbTween>& tween) {
    if (!tween) return;
    if (!tween->active) {
        tween->start();
        // A tween that is already active is neither started nor added again, but it still receives
        // the rest of the chain.
        if (auto m = manager.lock()) m->add(tween);
    }
    if (_chainedTweens) tween->setChain(_chainedTweens);
}

void OrbTween::setChain(const ChainRef& chain) {
    if (!chain) return;
    if (!_chainedTweens) {
        _chainedTweens = chain;
        return;
    }
    // Joining copies this tween's list instead of appending in place, so a list shared with
    // another tween stays unchanged.
    auto joined = std::make_shared<Chain>(*_chainedTweens);
    joined->insert(joined->end(), chain->begin(), chain->end());
    _chainedTweens = joined;
}

void OrbTween::destroy() {
    ease = nullptr;
    onStart = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    manager.reset();
    _chainedTweens = nullptr;
    _nextTweenInChain = nullptr;
}

RUNTIME_REGISTRATION(orb_tweens_OrbTween) {
    runtime::Type::define<OrbTween>("orb.tweens.OrbTween")
        .property("active", &OrbTween::active, &OrbTween::set_active)
        .property("type", &OrbTween::type, &OrbTween::set_type)
        .field("duration", &OrbTween::duration)
        .field("finished", &OrbTween::finished)
        .field("scale", &OrbTween::scale)
        .field("backward", &OrbTween::backward)
        .field("executions", &OrbTween::executions)
        .custom(
            "startDelay",
            [](runtime::Object& o) { return runtime::Dynamic(static_cast<OrbTween&>(o).startDelay); },
            [](runtime::Object& o, const runtime::Dynamic& v) {
                // A null value sets the delay to 0 through the empty optional.
                static_cast<OrbTween&>(o).set_startDelay(v.isNull() ? std::nullopt
                                                                    : std::optional<double>(v.toNumber()));
            })
        .custom(
            "loopDelay",
            [](runtime::Object& o) { return runtime::Dynamic(static_cast<OrbTween&>(o).loopDelay); },
            [](runtime::Object& o, const runtime::Dynamic& v) {
                static_cast<OrbTween&>(o).set_loopDelay(v.isNull() ? std::nullopt
                                                                   : std::optional<double>(v.toNumber()));
            });
}

}  // namespace orb::tweens
