#pragma once
// Makes an engine object blink: its visible flag is toggled at a fixed
// interval for a given time and then left at a chosen visibility. An object
// has at most one flicker at a time, found by the object. A timer of the
// global timer manager drives the toggles; finished flickers go back to a
// pool for reuse. A state switch drops every timer, so it also stops the
// flickers they drove.
#include <memory>
#include <unordered_map>

#include "orb/OrbClass.h"
#include "orb/OrbObject.h"
#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OrbPool.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace orb::util {
class OrbTimer;
}

namespace orb::effects {

class OrbFlicker : public runtime::Object,
                   public util::IOrbDestroyable,
                   public std::enable_shared_from_this<OrbFlicker> {
    ORB_CLASS(OrbFlicker, void)

    using Callback = runtime::Func<void(std::shared_ptr<OrbFlicker>)>;

    void construct() {}

    // Starts the object's flicker and returns it. An object that flickers
    // already keeps its flicker without forceRestart, and has it stopped
    // first with it. An interval of 0 or less becomes the step's length.
    static std::shared_ptr<OrbFlicker> flicker(const std::shared_ptr<OrbObject>& object, double duration = 1,
                                               double interval = 0.04, bool endVisibility = true,
                                               bool forceRestart = true,
                                               Callback completionCallback = nullptr,
                                               Callback progressCallback = nullptr);
    static bool isFlickering(const std::shared_ptr<OrbObject>& object);
    // Stops the object's flicker, if it has one, leaving the object visible.
    static void stopFlickering(const std::shared_ptr<OrbObject>& object);

    void start(const std::shared_ptr<OrbObject>& object, double duration, double interval, bool endVisibility,
               Callback completionCallback, Callback progressCallback);
    // Cancels the timer, makes the object visible and releases the flicker;
    // no callback fires.
    void stop();
    // Unbinds the flicker from its object and puts it back into the pool.
    void release();
    void destroy() override;
    // The timer's completion function: one toggle per step with a completed loop.
    void flickerProgress(std::shared_ptr<util::OrbTimer> timer);

    static util::OrbPool<OrbFlicker>& _pool();
    // Flickering objects by identity.
    static std::unordered_map<const OrbObject*, std::shared_ptr<OrbFlicker>>& _boundObjects();

    std::shared_ptr<OrbObject> object;
    bool endVisibility = false;
    std::shared_ptr<util::OrbTimer> timer;
    Callback completionCallback;
    Callback progressCallback;
    double duration = 0;
    double interval = 0;

private:
    // Stops every flicker whose timer the coming state switch drops.
    static void onStateSwitch();
    static void listenToStateSwitches();
};

}  // namespace orb::effects
