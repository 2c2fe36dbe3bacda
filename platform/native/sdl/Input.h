#pragma once
// Input from SDL, translated into plain records that the display layer turns
// into stage events. Nothing here needs SDL's headers.
//
// Keys carry the display layer's key codes (letters 65-90, digits 48-57,
// Enter 13, Shift 16, Escape 27, Space 32, arrows 37-40, F1-F12 112-123, ...)
// and the character the key types. A letter key always has its letter as
// charCode, on key-down and key-up, with or without Ctrl or Alt.
// Positions are in drawable pixels (what the stage measures).
#include <cstdint>
#include <string>

#include "runtime/Func.h"

union SDL_Event;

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

namespace Input {

using Sink = runtime::Func<void(const InputEvent&)>;

// The key code and character of an SDL key. sym is the SDL keycode, scancode
// the SDL scancode, mod SDL's modifier state.
int keyCodeFor(std::int32_t sym, int scancode);
int charCodeFor(std::int32_t sym, int scancode, std::uint16_t mod);
int keyLocationFor(std::int32_t sym, int scancode);

// Translates one SDL event; false when it is not input. Gamepad events also
// open or close the controller and keep the slot table (see Gamepads).
bool translate(const SDL_Event& e, InputEvent& out);

// Sends every input event polled by the main loop to the sink (replacing an
// earlier one); opens the game-controller subsystem and the controllers
// already present. A null sink stops delivery.
void install(const Sink& sink);

// The size that normalised touch positions are scaled to when the event names
// no window (the event's window's drawable size otherwise).
void setTouchArea(double width, double height);
// Adds the controller mappings of a gamecontrollerdb.txt file; false when
// the file is absent or unreadable.
bool addMappingsFile(const std::string& path);
// Closes a removed pad's controller and frees its slot (what delivery does
// after a removal; for tests that translate events themselves).
void closeSlotForTest(int slot);
// Closes every controller and forgets the slots (tests, shutdown).
void resetPads();

// The system clipboard (UTF-8); empty when it holds no text.
std::string clipboardText();
void setClipboardText(const std::string& text);
// Text-input events on or off (on by default on desktops).
void setTextInput(bool on);
// Shows or hides the system mouse cursor (nothing happens before video is up).
void showCursor(bool visible);
// The number of touch devices SDL knows (0 before video is up).
int touchDeviceCount();

}  // namespace Input
}  // namespace native::sdl
