#pragma once
// One analog stick of a controller model: the raw ids of its two axes and of
// the four buttons emulated from its directions, the value an axis must cross
// for such a button to change, and whether the emulation is on. Descriptors
// are shared by every gamepad of their model and never change.
#include <optional>

#include "orb/input/gamepad/OrbAnalogToDigitalMode.h"

namespace orb::input::gamepad {

// The optional entries "up", "down", "left", "right", "threshold" and "mode".
struct OrbGamepadStickSettings {
    std::optional<int> up;
    std::optional<int> down;
    std::optional<int> left;
    std::optional<int> right;
    std::optional<double> threshold;
    std::optional<OrbAnalogToDigitalMode> mode;
};

class OrbGamepadAnalogStick {
public:
    // Entries missing from the settings (or no settings) keep the defaults.
    OrbGamepadAnalogStick(int x, int y, const std::optional<OrbGamepadStickSettings>& settings = std::nullopt)
        : x(x), y(y) {
        if (!settings) return;
        rawUp = settings->up.value_or(rawUp);
        rawDown = settings->down.value_or(rawDown);
        rawLeft = settings->left.value_or(rawLeft);
        rawRight = settings->right.value_or(rawRight);
        digitalThreshold = settings->threshold.value_or(digitalThreshold);
        mode = settings->mode.value_or(mode);
    }

    const int x;
    const int y;
    int rawUp = -1;
    int rawDown = -1;
    int rawLeft = -1;
    int rawRight = -1;
    double digitalThreshold = 0.5;
    OrbAnalogToDigitalMode mode = OrbAnalogToDigitalMode::BOTH;
};

}  // namespace orb::input::gamepad
