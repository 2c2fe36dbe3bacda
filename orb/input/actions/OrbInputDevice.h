#pragma once
// The kind of device a binding reads, and the kinds that action sets are
// activated for. A device id beside a kind says which device of that kind:
// one gamepad by its id (0 and up), or one of the selectors below.
#include <string>

namespace orb::input::actions {

enum class OrbInputDevice {
    UNKNOWN,
    MOUSE,
    MOUSE_WHEEL,
    KEYBOARD,
    GAMEPAD,
    STEAM_CONTROLLER,
    IORBINPUT_OBJECT,
    OTHER,
    ANDROID,
    ALL,
    NONE,
};

// The first gamepad that has a control held at that moment (every binding's default).
inline constexpr int DEVICE_ID_FIRST_ACTIVE = -2;
// Every device of the kind.
inline constexpr int DEVICE_ID_ALL = -1;
// No device of the kind (action-set activation only).
inline constexpr int DEVICE_ID_NONE = -3;

// "OrbInputDevice." followed by the value's name.
std::string toString(OrbInputDevice device);

}  // namespace orb::input::actions
