#pragma once
// The size an X server gives a window, for the SDL windows of this back end.
//
// SDL takes a window full screen on X11 by asking the window manager, and it
// counts the window as screen-sized from that request on. Without a window
// manager (a bare X server) the request goes unanswered and the window keeps
// its size, while SDL goes on reporting the screen's. The server itself
// always knows the size the window has.
namespace native::sdl {

// The window's size on its X server, in pixels, when the window (an
// SDL_Window*) is on X11 and the server answers; false otherwise, and then
// width and height are left as they are.
bool x11WindowSize(void* sdlWindow, int& width, int& height);

// The window's id on its X server, or 0 when the window (an SDL_Window*) is
// not on X11.
unsigned long x11WindowId(void* sdlWindow);

}  // namespace native::sdl
