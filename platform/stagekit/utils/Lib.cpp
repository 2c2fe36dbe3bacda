/*
 * Static helpers that read the millisecond timer from runtime::Clock and return the current
 * stage's root clip, or null when no stage is current.
 */
#include "stagekit/utils/Lib.h"

#include "runtime/Clock.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/Stage.h"

namespace stagekit::utils {

int Lib::getTimer() { return runtime::Clock::timerMs(); }

std::shared_ptr<display::MovieClip> Lib::get_current() {
    auto s = display::Stage::current();
    return s ? s->root() : nullptr;
}

}  // namespace stagekit::utils
