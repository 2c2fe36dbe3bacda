/*
 * Resolves a gamepad binding's device id to a gamepad through the gamepad manager in
 * OrbG::gamepads.
 */
#include "orb/input/actions/OrbActionInputGamepadChoice.h"

#include "orb/OrbG.h"
#include "orb/input/actions/OrbInputDevice.h"
#include "orb/input/gamepad/OrbGamepadManager.h"

namespace orb::input::actions {

std::shared_ptr<gamepad::OrbGamepad> chooseGamepad(int deviceID) {
    const auto& manager = OrbG::gamepads;
    if (!manager) return nullptr;
    if (deviceID == DEVICE_ID_FIRST_ACTIVE) return manager->getFirstActiveGamepad();
    // DEVICE_ID_ALL (-1) and DEVICE_ID_NONE (-3) fall through to null here.
    if (deviceID >= 0) return manager->getActiveGamepad(deviceID);
    return nullptr;
}

}  // namespace orb::input::actions
