#pragma once
// The loading screen's base, shown by the display layer's loader driver while
// the program's assets load and before the engine's game object exists.
//
// DefaultPreloader speaks the driver's protocol: it hears when it is put on
// the stage, receives loading progress ("progress") and completion
// ("complete", whose default it prevents so the driver waits), and tells the
// driver it is finished by dispatching "unload".
//
// OrbBasePreloader adds the engine's model on top: a minimum display time, a
// progress value between 0 and 1 handed every display frame to update(), the
// hooks create() and destroy(), and the hand-over once loading is complete
// and the minimum time has passed. A loading screen derives from it and
// overrides the three hooks.
#include "orb/OrbClass.h"
#include "stagekit/display/Sprite.h"

namespace stagekit::events {
class Event;
}

namespace orb::system {

namespace _OrbBasePreloader {

class DefaultPreloader : public stagekit::display::Sprite {
    ORB_CLASS(DefaultPreloader, stagekit::display::Sprite)

    // Listens on itself for "addedToStage".
    void construct();

    virtual void onInit();
    // Dispatches "unload" on itself: the driver may take the screen away.
    virtual void onLoaded();
    virtual void onUpdate(int bytesLoaded, int bytesTotal);

    void onAddedToStage(stagekit::events::Event& event);
    void onComplete(stagekit::events::Event& event);
    void onProgress(stagekit::events::Event& event);
};

}  // namespace _OrbBasePreloader

class OrbBasePreloader : public _OrbBasePreloader::DefaultPreloader {
    ORB_CLASS(OrbBasePreloader, _OrbBasePreloader::DefaultPreloader)

    // minDisplayTime in seconds, counted from now; 0 or less: no minimum.
    // Loading counts as complete from here on (progress 1).
    void construct(double minDisplayTime = 0);

    void onInit() override;
    // Loading is complete: progress 1. The hand-over happens in onEnterFrame.
    void onLoaded() override;
    // Byte counts are not shown: the progress stays as it is.
    void onUpdate(int bytesLoaded, int bytesTotal) override;

    // Builds the screen's display objects; once, before the first update.
    virtual void create();
    // Takes down what create built; once, at the hand-over.
    virtual void destroy();
    // Shows the progress (0 to 1); once per display frame until the hand-over.
    virtual void update(double percent);

    void onEnterFrame(stagekit::events::Event& event);

    double minDisplayTime = 0;
    double _percent = 0;
    bool _loaded = false;
    bool _destroyed = false;
    // Milliseconds of the system's steady clock (runtime::Clock) at
    // construction: a change of the wall-clock date cannot stretch or cut
    // the minimum display time.
    double _startTime = 0;
};

}  // namespace orb::system
