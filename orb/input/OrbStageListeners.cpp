/*
 * Keeps the stage only weakly and records each added listener, so removeAll takes exactly those
 * listeners off the same stage.
 */
#include "orb/input/OrbStageListeners.h"

#include "stagekit/display/Stage.h"

namespace orb::input {

bool OrbStageListeners::attach() {
    auto stage = stagekit::display::Stage::current();
    _stage = stage;
    return stage != nullptr;
}

void OrbStageListeners::add(const std::string& type, const Listener& listener) {
    auto stage = _stage.lock();
    // Without a living attached stage the listener is neither added nor recorded.
    if (!stage) return;
    stage->addEventListener(type, listener);
    _added.emplace_back(type, listener);
}

void OrbStageListeners::removeAll() {
    auto stage = _stage.lock();
    if (stage)
        for (const auto& [type, listener] : _added) stage->removeEventListener(type, listener);
    _added.clear();
    _stage.reset();
}

}  // namespace orb::input
