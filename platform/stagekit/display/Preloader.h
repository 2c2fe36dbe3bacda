#pragma once
// The loader driver: shows the application's loading screen while the asset
// libraries load, and says when the program may start.
//
// It puts the screen on the stage (so the screen hears "addedToStage"),
// passes loading progress to it as "progress" events, and when loading is
// complete (start()) raises a cancelable "complete" on it. When nobody
// prevents that event's default, the screen is taken off the stage and
// onComplete fires at once. When the screen prevents it, the driver waits
// for the screen's "unload", then removes it and fires onComplete.
//
// A screen may dispatch "unload" before loading completes (one that counts
// as loaded from the start hands over on its first frame); the driver
// remembers it, takes the screen off at once and fires onComplete as soon
// as start() comes, so the program starts in either order.
#include <memory>

#include "hostkit/app/Event.h"
#include "runtime/Object.h"

namespace stagekit::events {
class Event;
}

namespace stagekit::display {

class DisplayObject;
class Stage;

class Preloader : public runtime::Object {
public:
    // screen may be null (nothing is shown; start() completes at once).
    explicit Preloader(std::shared_ptr<DisplayObject> screen, std::shared_ptr<Stage> stage = nullptr);
    ~Preloader() override;
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // Loading progress in bytes (or any unit): updates the application's
    // loader info and raises "progress" on the screen.
    void update(int loaded, int total);
    // Loading is complete.
    void start();

    // Fires once, when the program may start.
    hostkit::app::Event<void()> onComplete;
    bool isComplete() const { return done_; }
    const std::shared_ptr<DisplayObject>& screen() const { return screen_; }

private:
    void onUnload(events::Event& e);
    void removeScreen();
    void finish();

    std::shared_ptr<DisplayObject> screen_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool done_ = false;
};

}  // namespace stagekit::display
