/*
 * Stores a binding's device, control and trigger. The base check never fires, so only subclasses
 * can trigger an action.
 */
#include "orb/input/actions/OrbActionInput.h"

namespace orb::input::actions {

void OrbActionInput::construct(OrbInputType type_, OrbInputDevice device_, int inputID_, int trigger_,
                               int deviceID_) {
    type = type_;
    device = device_;
    inputID = inputID_;
    trigger = trigger_;
    deviceID = deviceID_;
    destroyed = false;
}

bool OrbActionInput::check(OrbAction&) { return false; }

}  // namespace orb::input::actions
