/*
 * Makes a binding digital by fixing its type; device, control, trigger and device id are passed on
 * unchanged.
 */
#include "orb/input/actions/OrbActionInputDigital.h"

namespace orb::input::actions {

void OrbActionInputDigital::construct(OrbInputDevice device_, int inputID_, int trigger_, int deviceID_) {
    OrbActionInput::construct(OrbInputType::DIGITAL, device_, inputID_, trigger_, deviceID_);
}

}  // namespace orb::input::actions
