#pragma once
// The window's input as plain records: keys, pointer, wheel, touches, typed
// text and gamepads. The main loop's event pump (native/sdl/Input.h) hands
// each one to the receiver the stage's input installed there; no back-end
// type shows through.
//
// Keys carry the display layer's key codes and the character the key types;
// positions are in drawable pixels (see native/sdl/InputEvent.h).
#include "native/sdl/InputEvent.h"

namespace hostkit::app {

// The back end's record, which names no back-end type (native/sdl/InputEvent.h).
using InputEvent = native::sdl::InputEvent;

}  // namespace hostkit::app
