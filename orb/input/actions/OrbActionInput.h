#pragma once
// One binding of an action: a control of some device together with the
// trigger state in which it makes the action fire. The owning action calls
// update() and then check() once per full evaluation (at most once per
// frame); update() samples what the binding needs, check() answers whether
// the control is in the trigger state. A digital binding never writes into
// the action; an analog one hands its x, y to it when it fires. destroy()
// only marks the binding, and the owning action drops it at its next full
// evaluation. Games derive their own bindings from the digital or analog
// subclass.
#include "orb/OrbClass.h"
#include "orb/input/actions/OrbInputDevice.h"
#include "orb/input/actions/OrbInputType.h"
#include "orb/util/IOrbDestroyable.h"

namespace orb::input::actions {

class OrbAction;

class OrbActionInput : public util::IOrbDestroyable {
    ORB_CLASS(OrbActionInput, void)

    void construct(OrbInputType type, OrbInputDevice device, int inputID, int trigger,
                   int deviceID = DEVICE_ID_FIRST_ACTIVE);

    // Samples this frame's values; the base samples nothing.
    virtual void update() {}
    // Whether the control is in the trigger state; the base never fires.
    virtual bool check(OrbAction& action);
    // Marks the binding; its values stay.
    void destroy() override { destroyed = true; }

    OrbInputType type = OrbInputType::DIGITAL;
    OrbInputDevice device = OrbInputDevice::UNKNOWN;
    // Which device of the kind; only the gamepad bindings read it.
    int deviceID = DEVICE_ID_FIRST_ACTIVE;
    bool destroyed = false;
    // A key code, a mouse button id, a gamepad control id, or -1.
    int inputID = 0;
    // One of the four input states; any other value never fires.
    int trigger = 0;
};

}  // namespace orb::input::actions
