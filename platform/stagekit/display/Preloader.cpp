#include "stagekit/display/Preloader.h"

#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/LoaderInfo.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/ProgressEvent.h"

namespace stagekit::display {

using events::Event;
using Listener = events::EventDispatcher::Listener;

Preloader::Preloader(std::shared_ptr<DisplayObject> screen, std::shared_ptr<Stage> stage)
    : screen_(std::move(screen)) {
    if (!screen_) return;
    screen_->addEventListener(Event::UNLOAD, Listener(this, &Preloader::onUnload));
    if (!stage) stage = Stage::current();
    if (!stage) return;
    stage->addChild(screen_);
    // Shown at once: the asset libraries load before the first frame, and
    // the window should show the screen, not stay empty, meanwhile.
    stage->presentNow();
}

Preloader::~Preloader() {
    if (screen_) screen_->removeEventListener(Event::UNLOAD, Listener(this, &Preloader::onUnload));
}

void Preloader::update(int loaded, int total) {
    auto& info = LoaderInfo::application();
    info->bytesLoaded = loaded;
    info->bytesTotal = total;
    if (!screen_ || done_) return;
    events::ProgressEvent e(events::ProgressEvent::PROGRESS, false, false, loaded, total);
    screen_->dispatchEvent(e);
}

void Preloader::start() {
    if (loaded_) return;
    loaded_ = true;
    if (!screen_) {
        finish();
        return;
    }
    Event e(Event::COMPLETE, false, true);
    bool proceed = screen_->dispatchEvent(e);
    if (proceed || unloaded_) {
        removeScreen();
        finish();
    }
    // Otherwise "unload" finishes it.
}

void Preloader::onUnload(Event&) {
    if (unloaded_) return;
    unloaded_ = true;
    // The screen is still whole here (it takes its content down after this
    // event): show it now. The program's first picture may be a long frame
    // of work away, and until then the window keeps this one rather than an
    // empty stage.
    if (Stage* stage = screen_ ? screen_->get_stage() : nullptr) stage->presentNow();
    removeScreen();
    if (loaded_) finish();
}

void Preloader::removeScreen() {
    if (!screen_) return;
    if (auto* parent = screen_->get_parent()) parent->removeChild(screen_.get());
}

void Preloader::finish() {
    if (done_) return;
    done_ = true;
    if (screen_) screen_->removeEventListener(Event::UNLOAD, Listener(this, &Preloader::onUnload));
    onComplete.dispatch();
}

}  // namespace stagekit::display
