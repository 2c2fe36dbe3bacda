/*
 * Drives a loading screen through the loader driver's events. DefaultPreloader sets itself up once
 * it is on the stage, passes byte counts to onUpdate, and on completion holds the driver back and
 * calls onLoaded. OrbBasePreloader counts loading as done from construction and runs create() once
 * at init. Every display frame it passes update() a progress value that is capped by elapsed time
 * over the minimum display time. Once both conditions are met it stops listening, dispatches
 * "unload" through the base onLoaded and calls destroy().
 */
#include "orb/system/OrbBasePreloader.h"

#include <cmath>

#include "runtime/Clock.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/LoaderInfo.h"
#include "stagekit/display/Stage.h"
#include "stagekit/display/StageAlign.h"
#include "stagekit/display/StageScaleMode.h"
#include "stagekit/events/Event.h"
#include "stagekit/events/ProgressEvent.h"

namespace orb::system {

using stagekit::events::Event;
using stagekit::events::ProgressEvent;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace _OrbBasePreloader {

void DefaultPreloader::construct() {
    addEventListener(Event::ADDED_TO_STAGE, Listener(this, &DefaultPreloader::onAddedToStage));
}

void DefaultPreloader::onInit() {}

void DefaultPreloader::onLoaded() {
    Event unload(Event::UNLOAD, false, false);
    dispatchEvent(unload);
}

void DefaultPreloader::onUpdate(int, int) {}

void DefaultPreloader::onAddedToStage(Event&) {
    // Removed first so that being put on the stage again does not run onInit and create() a second
    // time.
    removeEventListener(Event::ADDED_TO_STAGE, Listener(this, &DefaultPreloader::onAddedToStage));
    onInit();
    const auto info = get_loaderInfo();
    // Without loader info, both counts are reported as 0.
    onUpdate(info ? info->bytesLoaded : 0, info ? info->bytesTotal : 0);
    addEventListener(ProgressEvent::PROGRESS, Listener(this, &DefaultPreloader::onProgress));
    addEventListener(Event::COMPLETE, Listener(this, &DefaultPreloader::onComplete));
}

void DefaultPreloader::onProgress(Event& event) {
    // Another event of that name carries no byte counts: nothing to report.
    auto* progress = dynamic_cast<ProgressEvent*>(&event);
    if (!progress) return;
    onUpdate(runtime::toInt(progress->bytesLoaded), runtime::toInt(progress->bytesTotal));
}

void DefaultPreloader::onComplete(Event& event) {
    // The driver now waits for "unload" instead of starting the program.
    event.preventDefault();
    removeEventListener(ProgressEvent::PROGRESS, Listener(this, &DefaultPreloader::onProgress));
    removeEventListener(Event::COMPLETE, Listener(this, &DefaultPreloader::onComplete));
    // This call is virtual. The base dispatches "unload" at once, while OrbBasePreloader only
    // marks loading as done and leaves the hand-over to onEnterFrame.
    onLoaded();
}

}  // namespace _OrbBasePreloader

void OrbBasePreloader::construct(double minDisplayTime_) {
    DefaultPreloader::construct();
    // No number is no minimum (a NaN would hold the screen up for good).
    minDisplayTime = std::isnan(minDisplayTime_) ? 0 : minDisplayTime_;
    _startTime = runtime::Clock::nowMs();
    // This calls its own override, not the base, so it sets progress to 1 and dispatches nothing.
    onLoaded();
}

void OrbBasePreloader::onInit() {
    DefaultPreloader::onInit();
    if (auto* stage = get_stage()) {
        stage->set_scaleMode(stagekit::display::StageScaleMode::NO_SCALE);
        stage->set_align(stagekit::display::StageAlign::TOP_LEFT);
    }
    create();
    addEventListener(Event::ENTER_FRAME, Listener(this, &OrbBasePreloader::onEnterFrame));
}

void OrbBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void OrbBasePreloader::onUpdate(int, int) {}

void OrbBasePreloader::create() {}

void OrbBasePreloader::destroy() {}

void OrbBasePreloader::update(double) {}

void OrbBasePreloader::onEnterFrame(Event&) {
    const double time = runtime::Clock::nowMs() - _startTime;
    const double min = minDisplayTime * 1000;
    double percent = _percent;
    // Progress is capped by elapsed time over the minimum. With minDisplayTime 2 (min 2000 ms) and
    // 500 ms elapsed, a progress of 1 becomes 0.25.
    if (min > 0 && _percent > time / min) percent = time / min;
    if (!_destroyed) update(percent);
    // The hand-over needs loading to be done and, if a minimum is set, time/min to reach 1. The
    // listener goes first, so no later frame calls update or destroy again.
    if (_loaded && (min <= 0 || time / min >= 1)) {
        removeEventListener(Event::ENTER_FRAME, Listener(this, &OrbBasePreloader::onEnterFrame));
        DefaultPreloader::onLoaded();
        destroy();
        _destroyed = true;
    }
}

RUNTIME_REGISTRATION(orb_system_OrbBasePreloader) {
    runtime::Type::define<_OrbBasePreloader::DefaultPreloader>(
        "orb.system._OrbBasePreloader.DefaultPreloader");
    runtime::Type::define<OrbBasePreloader>("orb.system.OrbBasePreloader")
        .field("minDisplayTime", &OrbBasePreloader::minDisplayTime);
}

}  // namespace orb::system
