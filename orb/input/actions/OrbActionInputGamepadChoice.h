#pragma once
// How the gamepad bindings pick their gamepad from a device id.
#include <memory>

namespace orb::input::gamepad {
class OrbGamepad;
}

namespace orb::input::actions {

// The first active gamepad for DEVICE_ID_FIRST_ACTIVE, the gamepad in the
// slot for 0 and up; null for any other id, or without one.
std::shared_ptr<gamepad::OrbGamepad> chooseGamepad(int deviceID);

}  // namespace orb::input::actions
