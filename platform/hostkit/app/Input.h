#pragma once
// The window's input as plain records, delivered by the main loop to one
// receiver (the stage): keys, pointer, wheel, touches, typed text and
// gamepads. No back-end type shows through.
//
// Keys carry the display layer's key codes (letters 65-90, digits 48-57,
// Enter 13, Shift 16, Escape 27, Space 32, arrows 37-40, F1-F12 112-123, ...)
// and the character the key types. Positions are in drawable pixels (what the
// stage measures).
#include <string>

#include "runtime/Func.h"

namespace hostkit::app {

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
    // Gamepads: the stable slot, the control index (0-5 axes, 6.. buttons)
    // and its value; name and id on PadAdded.
    int pad = -1;
    int control = -1;
    double value = 0;
    std::string padName;
    std::string padId;
};

namespace Input {

using Receiver = runtime::Func<void(const InputEvent&)>;

// Sends every input event of the main loop to the receiver (replacing an
// earlier one); gamepads already present are announced. Null stops delivery.
void deliverTo(const Receiver& receiver);
// The size that touch positions are scaled to when no window is named.
void setTouchArea(double width, double height);
// Adds the controller mappings of a gamecontrollerdb.txt file; false when
// the file is absent or unreadable.
bool addMappingsFile(const std::string& path);
// Shows or hides the system mouse cursor (nothing before video is up).
void showCursor(bool visible);
// The number of touch devices of the machine (0 before video is up).
int touchDeviceCount();

}  // namespace Input
}  // namespace hostkit::app
