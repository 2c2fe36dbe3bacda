/*
 * Builds on/off actions with keyboard, mouse and gamepad bindings, and runs the callback after
 * each check that answers true. Each add method goes through add and addGenericInput and returns
 * the action, so calls can be chained.
 */
#include "orb/input/actions/OrbActionDigital.h"

#include "orb/input/actions/OrbActionInputDigital.h"
#include "orb/input/actions/OrbActionInputDigitalGamepad.h"
#include "orb/input/actions/OrbActionInputDigitalKeyboard.h"
#include "orb/input/actions/OrbActionInputDigitalMouse.h"

namespace orb::input::actions {

void OrbActionDigital::construct(const std::optional<std::string>& name_, Callback callback_) {
    OrbAction::construct(OrbInputType::DIGITAL, name_.value_or(""));
    callback = std::move(callback_);
}

std::shared_ptr<OrbActionDigital> OrbActionDigital::self() {
    return std::static_pointer_cast<OrbActionDigital>(shared_from_this());
}

// A repeated check in the same tick answers from the cache and still calls the callback, once per
// call.
bool OrbActionDigital::check() {
    const bool result = OrbAction::check();
    if (result && callback) {
        auto keep = callback;  // the callback may clear or replace itself
        keep(self());
    }
    return result;
}

// Drops the callback, then destroys the bindings and their list through the base.
void OrbActionDigital::destroy() {
    callback = nullptr;
    OrbAction::destroy();
}

std::shared_ptr<OrbActionDigital> OrbActionDigital::add(const std::shared_ptr<OrbActionInputDigital>& input) {
    addGenericInput(input);
    return self();
}

std::shared_ptr<OrbActionDigital> OrbActionDigital::addKey(int key, int trigger) {
    return add(OrbActionInputDigitalKeyboard::make(key, trigger));
}

std::shared_ptr<OrbActionDigital> OrbActionDigital::addMouse(int buttonID, int trigger) {
    return add(OrbActionInputDigitalMouse::make(buttonID, trigger));
}

// gamepadID may be a gamepad id, DEVICE_ID_FIRST_ACTIVE or DEVICE_ID_ALL; the binding resolves it
// in its own update.
std::shared_ptr<OrbActionDigital> OrbActionDigital::addGamepad(int inputID, int trigger, int gamepadID) {
    return add(OrbActionInputDigitalGamepad::make(inputID, trigger, gamepadID));
}

}  // namespace orb::input::actions
