#pragma once
// Start-up of SDL's video and event subsystems, shared by every user.
namespace native::sdl::Video {

// Initialises video and events once (later calls are free). Throws
// runtime::Exception with SDL's message when no video driver can start, and
// when no display can be opened and SDL fell back to a driver that shows
// nothing (offscreen, dummy) without one being asked for in SDL_VIDEODRIVER.
void ensure();
// True once ensure() has succeeded.
bool ready();
// The name of the running video driver ("x11", "wayland", "dummy", ...), or ""
// before start-up.
const char* driver();
// True for drivers that show nothing on a screen (dummy, offscreen).
bool headless();

}  // namespace native::sdl::Video
