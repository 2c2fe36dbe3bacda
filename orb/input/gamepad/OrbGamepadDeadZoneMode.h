#pragma once
// How stick values are filtered: each axis on its own, or both axes of a
// stick together by the stick's distance from rest.
namespace orb::input::gamepad {

enum class OrbGamepadDeadZoneMode {
    INDEPENDENT_AXES,
    CIRCULAR,
};

}  // namespace orb::input::gamepad
