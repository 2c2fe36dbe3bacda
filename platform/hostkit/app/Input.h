#pragma once
// The window's input as plain records, delivered by the main loop to one
// receiver (the stage): keys, pointer, wheel, touches, typed text and
// gamepads. No back-end type shows through.
//
// Keys carry the display layer's key codes and the character the key types;
// positions are in drawable pixels (see native/sdl/InputEvent.h).
#include <string>

#include "native/sdl/InputEvent.h"
#include "runtime/Func.h"

namespace hostkit::app {

// The back end's record, which names no back-end type (native/sdl/InputEvent.h).
using InputEvent = native::sdl::InputEvent;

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
