#pragma once
// The end of the program when its connection to the X display is lost (the
// server went away, or dropped the connection), or when the server answers a
// request with an error that nothing expected (another client destroyed the
// game's window). Xlib learns either inside whatever call meets it (SDL
// polling events or showing a software window's picture, the GL swapping
// buffers: SDL and Mesa share one connection) and calls its I/O error
// handler or its error handler there; its own handlers print several lines
// and call exit(1). So the handlers set here never return: each writes one
// line on standard error naming the display (and the error), then hands the
// end to the application layer's exit, which ends the process without
// making another X or GL call. The errors that SDL or the GL driver expect
// stay theirs: they set a handler of their own around the calls that may
// fail, and put the one before it back afterwards.
namespace native::sdl::DisplayLoss {

// What the end does: `end` is called with `code` once the loss is reported.
// It must end the process (never return, never throw) and make no X or GL
// call; should it return, or without one, the process ends with `code` at
// once.
void setExit(int code, void (*end)(int code));

// Makes the handlers the ones Xlib calls for every connection of the Xlib
// that SDL uses, where that library is loaded (an X11 video driver, a GLX
// GL). The video start calls it once SDL's video runs (after anything SDL
// itself sets there) and a window again once it is open.
void guard();

// The X id of the program's window, which the line of an error on it names
// as the window; 0 for none. forgetWindow(id) clears it when it is that id.
void setWindow(unsigned long xWindow);
void forgetWindow(unsigned long xWindow);

}  // namespace native::sdl::DisplayLoss
