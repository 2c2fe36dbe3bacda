#pragma once
// The four states of an input, stored and compared as plain integers: every
// key, mouse button, touch, gamepad control and button widget reports one, and
// the action system uses them as triggers.
namespace orb::input {

struct OrbInputStatus {
    // Went up since the previous step.
    static constexpr int JUST_RELEASED = -1;
    // Up.
    static constexpr int RELEASED = 0;
    // Held down.
    static constexpr int PRESSED = 1;
    // Went down since the previous step.
    static constexpr int JUST_PRESSED = 2;
};

}  // namespace orb::input
