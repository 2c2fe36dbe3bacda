#pragma once
// Raw SDL events for the back ends that translate them (keyboard, mouse,
// touch, gamepads, text input). The main loop polls SDL and passes every event
// to the registered handlers, in the order they were added; a handler that
// returns true has consumed the event and later handlers do not see it.
// Window and quit events are handled by the loop itself before the router.
#include "runtime/Func.h"

union SDL_Event;

namespace native::sdl::EventRouter {

using Handler = runtime::Func<bool(const SDL_Event&)>;

void add(const Handler& handler);
// Removes a handler equal to this one (a no-op when absent).
void remove(const Handler& handler);
// Passes one event to the handlers; true when one of them consumed it. A
// handler may add or remove handlers while this runs.
bool dispatch(const SDL_Event& event);

}  // namespace native::sdl::EventRouter
