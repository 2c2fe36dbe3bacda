#pragma once
// What is plugged into a Wii remote.
namespace orb::input::gamepad {

enum class OrbGamepadAttachment {
    WII_NUNCHUCK,
    WII_CLASSIC_CONTROLLER,
    NONE,
};

}  // namespace orb::input::gamepad
