/*
 * Evaluates an action's bindings at most once per tick and caches both the answer and the x, y
 * that the evaluation produced. check resets the action's values, walks the bindings from last to
 * first calling each one's update and then its check, and stores the result in _checked, _checkedX
 * and _checkedY under the tick held in _timestamp.
 */
#include "orb/input/actions/OrbAction.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/util/OrbDestroyUtil.h"

namespace orb::input::actions {

void OrbAction::construct(OrbInputType type_, const std::string& name_) {
    type = type_;
    name = name_;
    triggered = false;
    _x.reset();
    _y.reset();
    _timestamp = 0;
    _checked = false;
    inputs = std::make_shared<Inputs>();
}

int OrbAction::currentTicks() { return OrbG::game ? OrbG::game->ticks : 0; }

bool OrbAction::check() {
    _x.reset();
    _y.reset();
    // Construction sets _timestamp to 0, so calls made while the ticks read 0 hit the cache and
    // answer false.
    const int now = currentTicks();
    if (now == _timestamp) {
        // Already evaluated in this frame: the same answer and the same values.
        _x = _checkedX;
        _y = _checkedY;
        triggered = _checked;
        return _checked;
    }
    _timestamp = now;
    _checked = false;
    _checkedX.reset();
    _checkedY.reset();
    const int count = inputs ? static_cast<int>(inputs->size()) : 0;
    // An empty or destroyed list is also cached as false for this tick, since _timestamp and
    // _checked are already set.
    if (count < 1) {
        triggered = false;
        return false;
    }
    // Walking backwards lets erase remove item i without shifting the bindings not yet visited.
    for (int i = count - 1; i >= 0; --i) {
        // A binding's update may have destroyed this action or emptied its list.
        if (!inputs || i >= static_cast<int>(inputs->size())) continue;
        auto input = (*inputs)[static_cast<std::size_t>(i)];
        if (!input || input->destroyed) {
            inputs->erase(inputs->begin() + i);
            continue;
        }
        input->update();
        if (input->check(*this)) _checked = true;
    }
    _checkedX = _x;
    _checkedY = _y;
    triggered = _checked;
    return _checked;
}

void OrbAction::update() { check(); }

void OrbAction::destroy() {
    if (inputs) util::OrbDestroyUtil::destroyArray(*inputs);
    inputs = nullptr;
}

// The action must be owned by a shared_ptr for shared_from_this to work.
std::shared_ptr<OrbAction> OrbAction::addGenericInput(const std::shared_ptr<OrbActionInput>& input) {
    if (!inputs) inputs = std::make_shared<Inputs>();
    if (input && !checkExists(input)) inputs->push_back(input);
    return shared_from_this();
}

bool OrbAction::checkExists(const std::shared_ptr<OrbActionInput>& input) const {
    return inputs && std::find(inputs->begin(), inputs->end(), input) != inputs->end();
}

}  // namespace orb::input::actions
