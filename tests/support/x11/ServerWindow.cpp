#include "tests/support/x11/ServerWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
// Xlib last: its macros (None, Status, Bool...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orbtest {

namespace {

bool x11Window(std::uint32_t sdlWindowId, SDL_SysWMinfo& info) {
    SDL_Window* window = SDL_GetWindowFromID(sdlWindowId);
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// One channel of a pixel, by its mask, as 0..255.
std::uint32_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    const unsigned long value = (pixel >> shift) & mask;
    return static_cast<std::uint32_t>(value * 255 / mask);
}

}  // namespace

std::optional<std::pair<int, int>> serverWindowSize(std::uint32_t sdlWindowId) {
    SDL_SysWMinfo info;
    if (!x11Window(sdlWindowId, info)) return std::nullopt;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return std::nullopt;
    return std::make_pair(attributes.width, attributes.height);
}

std::optional<std::uint32_t> serverWindowPixel(std::uint32_t sdlWindowId, int x, int y) {
    SDL_SysWMinfo info;
    const auto size = serverWindowSize(sdlWindowId);
    if (!size || x < 0 || y < 0 || x >= size->first || y >= size->second || !x11Window(sdlWindowId, info))
        return std::nullopt;
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const std::uint32_t argb = 0xFF000000u | channel(pixel, image->red_mask) << 16 |
                               channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return argb;
}

int destroyServerWindows(const std::string& display, const std::string& title) {
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return 0;
    // A window may go while it is looked at (the program's own short-lived
    // ones): its error is no fault of this connection, and Xlib's default
    // handler would end the test program for it.
    const auto before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int destroyed = 0;
    if (XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            char* name = nullptr;
            if (XFetchName(connection, children[i], &name) && name) {
                if (title == name) {
                    XDestroyWindow(connection, children[i]);
                    ++destroyed;
                }
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    XSync(connection, False);
    XCloseDisplay(connection);
    XSetErrorHandler(before);
    return destroyed;
}

}  // namespace orbtest
