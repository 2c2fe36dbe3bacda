#include "native/sdl/Video.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "native/sdl/DisplayLoss.h"
#include "native/sdl/Events.h"
#include "runtime/Exception.h"

namespace native::sdl::Video {

namespace {
bool started = false;
}

void ensure() {
    if (started) return;
    // The loop throttles itself; SDL must not turn a lost focus into a
    // minimised full-screen window behind the player's back.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A software window's pixels go to the screen the window system's own
    // way. SDL would otherwise draw them through a GL texture over a
    // viewport of the size SDL believes the window has, which is not the
    // window's own where a full-screen request went unanswered (an X server
    // without a window manager): the picture would land out of place. The
    // environment variable of the same name still decides when it is set.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGINT and SIGTERM become quit events that keep the signal's number.
    Events::catchTerminationSignals();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const char* hinted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    bool driverAsked = (asked && *asked) || (hinted && *hinted);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw runtime::Exception(std::string("Could not start the video system: ") + SDL_GetError());
    // With no display SDL falls back to a driver that shows nothing, and a
    // program would run on with no window at all. That is only right when
    // such a driver was asked for.
    const char* chosen = SDL_GetCurrentVideoDriver();
    if (!driverAsked && chosen &&
        (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw runtime::Exception(
            "No display could be opened (DISPLAY and WAYLAND_DISPLAY name none that works); set "
            "SDL_VIDEODRIVER to choose a video driver");
    }
    started = true;
    // A lost display connection ends the program through its exit, not
    // through Xlib's exit(1). Set after SDL's start, so that nothing SDL
    // sets for Xlib while it starts replaces it.
    DisplayLoss::guard();
}

bool ready() { return started; }

const char* driver() {
    if (!started) return "";
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

bool headless() {
    const char* d = started ? driver() : SDL_getenv("SDL_VIDEODRIVER");
    if (!d) return false;
    return std::strcmp(d, "dummy") == 0 || std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "evdev") == 0;
}

}  // namespace native::sdl::Video
