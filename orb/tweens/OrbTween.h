#pragma once
// The base of every tween: something that changes gradually over a number of
// seconds. It keeps the time, waits out the start delay (and the loop delay
// before every later run), turns the time into a progress `scale` in [0, 1]
// (shaped by an easing function, optionally run backwards), fires the start,
// update and completion callbacks, and decides at the end of a run whether
// the tween stays, repeats, bounces back or goes away. A tween manager
// advances it once per step.
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Dynamic.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace orb::tweens {

class OrbTween;
class OrbTweenManager;

namespace misc {
class VarTween;
}

using OrbTweenCallback = runtime::Func<void(std::shared_ptr<OrbTween>)>;
using OrbEaseFunction = runtime::Func<double(double)>;

// The options of a tween, every one optional. The record is shared: a tween
// made with a record that has no type writes ONCE into it.
struct OrbTweenOptions {
    std::optional<int> type = {};
    OrbTweenCallback onStart = {};
    OrbTweenCallback onUpdate = {};
    OrbTweenCallback onComplete = {};
    OrbEaseFunction ease = {};
    std::optional<double> startDelay = {};
    std::optional<double> loopDelay = {};

    // The options as a shared record: OrbTweenOptions::of({.type = OrbTween::LOOP}).
    static std::shared_ptr<OrbTweenOptions> of(OrbTweenOptions options) {
        return std::make_shared<OrbTweenOptions>(std::move(options));
    }
};
using OrbTweenOptionsRef = std::shared_ptr<OrbTweenOptions>;

class OrbTween : public runtime::Object,
                 public util::IOrbDestroyable,
                 public std::enable_shared_from_this<OrbTween> {
    ORB_CLASS(OrbTween, void)

    // What happens at the end of a run (the bits of `type`).
    static constexpr int HOLD = 1;      // stops, stays in its manager, inactive
    static constexpr int LOOP = 2;      // starts again after loopDelay
    static constexpr int BOUNCE = 4;    // like LOOP, the direction flips each run
    static constexpr int ONCE = 8;      // stops; its manager removes and destroys it
    static constexpr int REVERSE = 16;  // with one of the above: runs from 1 to 0

    using Chain = std::vector<std::shared_ptr<OrbTween>>;
    using ChainRef = std::shared_ptr<Chain>;

    // Reads the options once; without a manager the tween belongs to
    // globalManager. The tween is neither started nor added anywhere.
    void construct(OrbTweenOptionsRef options = nullptr, std::shared_ptr<OrbTweenManager> manager = nullptr);

    // The default manager, a plugin of the frame loop.
    static std::shared_ptr<OrbTweenManager> globalManager;
    // A field tween of the global manager, started at once.
    static std::shared_ptr<misc::VarTween> tween(const runtime::Dynamic& object,
                                                 const runtime::Dynamic& values, double duration = 1,
                                                 OrbTweenOptionsRef options = nullptr);

    std::shared_ptr<OrbTween> start();
    void restart();
    // Advances the time by elapsed seconds; called by the manager while active.
    virtual void update(double elapsed);
    // The end of a run, called by the manager after its update pass.
    void finish();
    void onEnd();
    void setVarsOnEnd();
    void processTweenChain();
    void doNextTween(const std::shared_ptr<OrbTween>& tween);
    void setChain(const ChainRef& chain);
    std::shared_ptr<OrbTween> setDelays(std::optional<double> startDelay, std::optional<double> loopDelay);
    // The options with a type: none gives a new ONCE record; a record without
    // a type gets ONCE written into it.
    static OrbTweenOptionsRef resolveTweenOptions(OrbTweenOptionsRef options);
    // Drops the callbacks, the manager and the chain; neither deactivates the
    // tween nor takes it out of its manager.
    void destroy() override;

    virtual bool set_active(bool value);
    virtual int set_type(int value);
    virtual double set_startDelay(std::optional<double> value);
    virtual double set_loopDelay(std::optional<double> value);

    std::weak_ptr<OrbTweenManager> manager;
    bool active = false;
    double duration = 0;
    OrbEaseFunction ease;
    OrbTweenCallback onStart;
    OrbTweenCallback onUpdate;
    OrbTweenCallback onComplete;
    int type = ONCE;
    bool finished = false;
    double scale = 0;
    bool backward = false;
    int executions = 0;
    double startDelay = 0;
    double loopDelay = 0;
    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    bool _running = false;
    bool _waitingForRestart = false;
    ChainRef _chainedTweens;
    std::shared_ptr<OrbTween> _nextTweenInChain;

protected:
    // Calls a callback of this tween; a callback that is none is skipped.
    void fire(const OrbTweenCallback& callback);
};

}  // namespace orb::tweens
