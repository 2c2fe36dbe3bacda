#pragma once
// Input from SDL, translated into the plain records of native/sdl/InputEvent.h
// that the display layer turns into stage events. Nothing here needs SDL's
// headers.
#include <cstdint>
#include <string>

#include "native/sdl/InputEvent.h"
#include "runtime/Func.h"

union SDL_Event;

namespace native::sdl {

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

// Translates one polled event and hands it to the sink (nothing without a
// sink); the event pump (Events::poll) calls it for every event it polls.
void deliver(const SDL_Event& e);

// Sends every input event polled by the main loop to the sink (replacing an
// earlier one); opens the game-controller subsystem and the controllers
// already present. A null sink stops delivery.
void install(const Sink& sink);

// The size that normalised touch positions are scaled to when the event names
// no window (the event's window's drawable size otherwise).
void setTouchArea(double width, double height);
// Adds the controller mappings of a gamecontrollerdb.txt file; false when
// the file is absent or unreadable. Like the file SDL_GAMECONTROLLERCONFIG_FILE
// names and the one beside the program, it is read only when it is a regular
// file of at most 1 MiB; one that is not is named on stderr.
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
