#include "native/sdl/X11Size.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace native::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using GetGeometry = Status (*)(Display*, Drawable, ::Window*, int*, int*, unsigned int*, unsigned int*,
                               unsigned int*, unsigned int*);

// SDL loads Xlib itself when it talks to an X server; the query is taken
// from that same library, which is never loaded here on its own account.
GetGeometry getGeometry() {
    static const GetGeometry fn = [] {
        void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        return xlib ? reinterpret_cast<GetGeometry>(::dlsym(xlib, "XGetGeometry")) : nullptr;
    }();
    return fn;
}

// What SDL has of the window on X11; false when it is not on X11.
bool x11Info(void* sdlWindow, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return sdlWindow && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) &&
           info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool x11WindowSize(void* sdlWindow, int& width, int& height) {
    SDL_SysWMinfo info;
    if (!x11Info(sdlWindow, info)) return false;
    const GetGeometry fn = getGeometry();
    if (!fn) return false;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    if (!fn(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
        return false;
    if (w == 0 || h == 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

unsigned long x11WindowId(void* sdlWindow) {
    SDL_SysWMinfo info;
    return x11Info(sdlWindow, info) ? info.info.x11.window : 0;
}

#else

bool x11WindowSize(void*, int&, int&) { return false; }
unsigned long x11WindowId(void*) { return 0; }

#endif

}  // namespace native::sdl
