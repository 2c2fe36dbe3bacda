#pragma once
// The engine's gamepad control ids: a control named by its role, the same on
// every controller model. They are plain 32-bit integers (game code passes the
// numbers); 15, 16, 22 to 25, 32 and 33 are unassigned.
namespace orb::input::gamepad {

struct OrbGamepadControlId {
    enum : int {
        ANY = -2,
        NONE = -1,
        A = 0,
        B = 1,
        X = 2,
        Y = 3,
        LEFT_SHOULDER = 4,
        RIGHT_SHOULDER = 5,
        BACK = 6,
        START = 7,
        LEFT_STICK_CLICK = 8,
        RIGHT_STICK_CLICK = 9,
        GUIDE = 10,
        DPAD_UP = 11,
        DPAD_DOWN = 12,
        DPAD_LEFT = 13,
        DPAD_RIGHT = 14,
        LEFT_TRIGGER = 17,
        RIGHT_TRIGGER = 18,
        LEFT_ANALOG_STICK = 19,
        RIGHT_ANALOG_STICK = 20,
        DPAD = 21,
        TILT_PITCH = 26,
        TILT_ROLL = 27,
        POINTER_X = 28,
        POINTER_Y = 29,
        EXTRA_BUTTON_1 = 30,
        EXTRA_BUTTON_2 = 31,
        LEFT_STICK_UP = 34,
        LEFT_STICK_RIGHT = 35,
        LEFT_STICK_DOWN = 36,
        LEFT_STICK_LEFT = 37,
        RIGHT_STICK_UP = 38,
        RIGHT_STICK_RIGHT = 39,
        RIGHT_STICK_DOWN = 40,
        RIGHT_STICK_LEFT = 41,
    };
};

}  // namespace orb::input::gamepad
