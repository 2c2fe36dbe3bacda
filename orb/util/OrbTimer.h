#pragma once
// A countdown that calls a function each time its time runs out, once, a
// given number of times or without end. A timer manager advances it.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace orb::util {

class OrbTimerManager;

class OrbTimer : public runtime::Object,
                 public IOrbDestroyable,
                 public std::enable_shared_from_this<OrbTimer> {
    ORB_CLASS(OrbTimer, void)

    using Callback = runtime::Func<void(std::shared_ptr<OrbTimer>)>;

    // Without a manager the timer uses OrbTimer::globalManager.
    void construct(std::shared_ptr<OrbTimerManager> manager = nullptr);

    // Starts (or restarts) the timer: loops of |time| seconds, |loops| times
    // (0 for endless), calling onComplete after each completed loop.
    std::shared_ptr<OrbTimer> start(double time = 1, Callback onComplete = nullptr, int loops = 1);
    // Advances the counters; calls nothing.
    void update(double elapsed);
    void cancel();
    void onLoopFinished();
    void destroy() override;

    static std::shared_ptr<OrbTimerManager> globalManager;

    std::weak_ptr<OrbTimerManager> manager;
    double time = 0;
    int loops = 0;
    bool active = false;
    bool finished = false;
    Callback onComplete;
    double _timeCounter = 0;
    int _loopsCounter = 0;
    bool _inManager = false;
};

}  // namespace orb::util
