#pragma once
// The stage listeners of one engine object: added to the current stage, and
// all removed again by removeAll() or when this goes away, so an input
// manager that is destroyed (or freed) is never called by the stage again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stagekit/events/EventDispatcher.h"

namespace orb::input {

class OrbStageListeners {
public:
    using Listener = stagekit::events::EventDispatcher::Listener;

    OrbStageListeners() = default;
    OrbStageListeners(const OrbStageListeners&) = delete;
    OrbStageListeners& operator=(const OrbStageListeners&) = delete;
    ~OrbStageListeners() { removeAll(); }

    // The stage of the display layer's root object; false when there is none.
    bool attach();
    // Adds a listener with the default options (no capture, priority 0).
    void add(const std::string& type, const Listener& listener);
    void removeAll();
    bool attached() const { return !_stage.expired(); }

private:
    std::weak_ptr<stagekit::events::EventDispatcher> _stage;
    std::vector<std::pair<std::string, Listener>> _added;
};

}  // namespace orb::input
