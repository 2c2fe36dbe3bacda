/*
 * Builds analog actions and their mouse-position and gamepad bindings, and runs the callback after
 * a check that answers true. Each add method returns the action itself through self, so bindings
 * can be chained.
 */
#include "orb/input/actions/OrbActionAnalog.h"

#include "orb/input/actions/OrbActionInputAnalog.h"
#include "orb/input/actions/OrbActionInputAnalogGamepad.h"
#include "orb/input/actions/OrbActionInputAnalogMousePosition.h"

namespace orb::input::actions {

void OrbActionAnalog::construct(const std::optional<std::string>& name_, Callback callback_) {
    OrbAction::construct(OrbInputType::ANALOG, name_.value_or(""));
    callback = std::move(callback_);
}

std::shared_ptr<OrbActionAnalog> OrbActionAnalog::self() {
    return std::static_pointer_cast<OrbActionAnalog>(shared_from_this());
}

// The callback also runs on answers served from the tick's cache, so two checks in one tick call
// it twice.
bool OrbActionAnalog::check() {
    const bool result = OrbAction::check();
    if (result && callback) {
        auto keep = callback;  // the callback may clear or replace itself
        keep(self());
    }
    return result;
}

void OrbActionAnalog::update() {
    _x.reset();
    _y.reset();
    OrbAction::update();
}

// Clears the callback, then destroys every binding and its list through the base.
void OrbActionAnalog::destroy() {
    callback = nullptr;
    OrbAction::destroy();
}

// A null binding, or one already listed, is not added again, but the action is still returned.
std::shared_ptr<OrbActionAnalog> OrbActionAnalog::add(const std::shared_ptr<OrbActionInputAnalog>& input) {
    addGenericInput(input);
    return self();
}

std::shared_ptr<OrbActionAnalog> OrbActionAnalog::addMousePosition(int trigger, int axis) {
    return add(OrbActionInputAnalogMousePosition::make(trigger, axis));
}

std::shared_ptr<OrbActionAnalog> OrbActionAnalog::addGamepad(int inputID, int trigger, int axis,
                                                             int gamepadID) {
    return add(OrbActionInputAnalogGamepad::make(inputID, trigger, axis, gamepadID));
}

}  // namespace orb::input::actions
