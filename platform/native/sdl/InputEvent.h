#pragma once
// One input event of the window as a plain record: what the SDL back end
// translates each input event into, and what the application layer hands to
// its receiver (hostkit::app::InputEvent is this record). It names no SDL type.
//
// Keys carry the display layer's key codes (letters 65-90, digits 48-57,
// Enter 13, Shift 16, Escape 27, Space 32, arrows 37-40, F1-F12 112-123, ...)
// and the character the key types. A letter key always has its letter as
// charCode, on key-down and key-up, with or without Ctrl or Alt.
// Positions are in drawable pixels (what the stage measures).
#include <string>

namespace native::sdl {

struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseDown,
        MouseUp,
        MouseWheel,
        MouseLeave,
        MouseEnter,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TextInput,
        PadAdded,
        PadRemoved,
        PadControl,
    };
    Kind kind = Kind::KeyDown;
    // Keys.
    int keyCode = 0;
    int charCode = 0;
    int keyLocation = 0;  // 0 standard, 1 left, 2 right, 3 numeric keypad
    bool repeat = false;
    bool ctrl = false, alt = false, shift = false;
    // Pointer and touch.
    double x = 0, y = 0;
    int button = 0;  // 0 left, 1 middle, 2 right
    int delta = 0;   // wheel steps, positive away from the user
    int touchId = 0;
    bool primary = false;
    double pressure = 0;
    // Text typed (UTF-8).
    std::string text;
    // Gamepads: the stable slot, the control index (0-5 axes, 6.. buttons as
    // 6 + SDL's button index) and its value; name and id on PadAdded.
    int pad = -1;
    int control = -1;
    double value = 0;
    std::string padName;
    std::string padId;
};

}  // namespace native::sdl
