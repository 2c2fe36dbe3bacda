#include "native/sdl/MessageBox.h"

#include <SDL.h>

#include "native/sdl/Video.h"

namespace native::sdl::MessageBox {

bool showError(const std::string& caption, const std::string& text) {
    // A headless driver has no screen: a box would either fail or, through
    // the X11 fallback, wait for a click nobody can give.
    if (Video::headless()) return false;
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace native::sdl::MessageBox
