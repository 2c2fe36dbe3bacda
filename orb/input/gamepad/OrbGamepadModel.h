#pragma once
// The controller models the engine tells apart; the model of a device chooses
// its gamepad's mapping.
namespace orb::input::gamepad {

enum class OrbGamepadModel {
    LOGITECH,
    OUYA,
    PS4,
    PSVITA,
    XINPUT,
    MAYFLASH_WII_REMOTE,
    WII_REMOTE,
    MFI,
    SWITCH_PRO,
    SWITCH_JOYCON_LEFT,
    SWITCH_JOYCON_RIGHT,
    UNKNOWN,
};

}  // namespace orb::input::gamepad
