/*
 * Opens an SDL window with an OpenGL context when it can and a software surface when it cannot,
 * then serves size, drawing and state calls on whichever it got. open builds a list of GL requests
 * (a valid asked version first, then 3.3 core, then 2.1 compatibility), tries each with and then
 * without multisampling, and keeps the first window whose context also succeeds. The window's X11
 * id goes to DisplayLoss on open and is taken back in the destructor. Every drawing method
 * branches on gl_: GL calls for a context window, surface calls otherwise.
 */
#include "native/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "native/sdl/DisplayLoss.h"
#include "native/sdl/Video.h"
#include "native/sdl/X11Size.h"
#include "runtime/Exception.h"

namespace native::sdl {

namespace {

SDL_Window* win(void* w) { return static_cast<SDL_Window*>(w); }

struct GLRequest {
    int major, minor;
    bool core;
};

// Resetting first keeps attributes from an earlier failed attempt out of this one. colorDepth 16
// asks for 5-6-5 with no alpha, 24 for 8-8-8 without alpha, and 32 or more adds 8 alpha bits.
void setGLAttributes(const SdlWindow::Options& o, const GLRequest& r, bool msaa) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, r.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, r.minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, r.core ? SDL_GL_CONTEXT_PROFILE_CORE : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (o.colorDepth == 16) {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, o.colorDepth >= 32 ? 8 : 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, o.stencil ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa ? o.antialiasing : 0);
}

Uint32 baseFlags(const SdlWindow::Options& o) {
    Uint32 f = 0;
    if (o.resizable) f |= SDL_WINDOW_RESIZABLE;
    if (o.borderless) f |= SDL_WINDOW_BORDERLESS;
    if (o.fullscreen) f |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.hidden) f |= SDL_WINDOW_HIDDEN;
    if (o.maximized) f |= SDL_WINDOW_MAXIMIZED;
    if (o.minimized) f |= SDL_WINDOW_MINIMIZED;
    if (o.alwaysOnTop) f |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (o.allowHighDPI) f |= SDL_WINDOW_ALLOW_HIGHDPI;
    return f;
}

// Accepts major 1 to 4 and minor 0 to 6 around a dot: "4.1" gives 4 and 1, while "5.0", "3" or
// "3,3" return false and leave the outputs untouched.
bool parseVersion(const std::string& s, int& major, int& minor) {
    int a = 0, b = 0;
    char dot = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &a, &dot, &b) == 3 && dot == '.' && a >= 1 && a <= 4 && b >= 0 &&
        b <= 6) {
        major = a;
        minor = b;
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& o) {
    Video::ensure();
    // Making the window and its GL context loads and starts more of Xlib's
    // users (Mesa's GLX among them): whatever they set, the end on a lost
    // display connection is the one in effect once the window is open.
    struct GuardWhenOpen {
        // The destructor runs on every way out of open, the throw included, so the guard is set
        // after all window and context setup.
        ~GuardWhenOpen() { DisplayLoss::guard(); }
    } guardWhenOpen;
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    // Sizes below 1 are raised to 1 pixel.
    int w = std::max(1, o.width);
    int h = std::max(1, o.height);
    int x = o.x ? *o.x : SDL_WINDOWPOS_CENTERED;
    int y = o.y ? *o.y : SDL_WINDOWPOS_CENTERED;
    Uint32 flags = baseFlags(o);

    if (o.hardware) {
        std::vector<GLRequest> tries;
        int maj = 0, min = 0;
        if (!o.glVersion.empty() && parseVersion(o.glVersion, maj, min)) {
            // Only 3.2 and above are asked for as a core profile: "3.1" goes as a compatibility
            // request, "4.5" as core.
            tries.push_back({maj, min, maj > 3 || (maj == 3 && min >= 2)});
        }
        tries.push_back({3, 3, true});
        tries.push_back({2, 1, false});
        // With antialiasing 4 and no glVersion the order is 3.3 core with samples, 3.3 core, 2.1
        // with samples, 2.1.
        std::vector<std::pair<GLRequest, bool>> attempts;
        for (const GLRequest& r : tries) {
            // Ask for multisampling first; a machine that cannot give it still
            // gets a window without.
            if (o.antialiasing > 1) attempts.push_back({r, true});
            attempts.push_back({r, false});
        }
        for (const auto& [r, msaa] : attempts) {
            {
                setGLAttributes(o, r, msaa);
                SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), x, y, w, h, flags | SDL_WINDOW_OPENGL);
                // A failed window moves on to the next attempt; a failed context destroys its
                // window first so none is left behind.
                if (!sw) continue;
                SDL_GLContext ctx = SDL_GL_CreateContext(sw);
                if (!ctx) {
                    SDL_DestroyWindow(sw);
                    continue;
                }
                self->window_ = sw;
                self->gl_ = ctx;
                DisplayLoss::setWindow(x11WindowId(sw));
                self->glVersion_ =
                    std::to_string(r.major) + "." + std::to_string(r.minor) + (r.core ? " core" : "");
                // The context is made current before the swap interval is set, since the interval
                // applies to the current context.
                SDL_GL_MakeCurrent(sw, ctx);
                SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
                return self;
            }
        }
        // No GL here (a headless driver, a machine without GL): fall through
        // to a software window rather than fail.
    }
    // The same flags without SDL_WINDOW_OPENGL; only this failure throws.
    SDL_Window* sw = SDL_CreateWindow(o.title.c_str(), x, y, w, h, flags);
    if (!sw) throw runtime::Exception(std::string("Could not open the window: ") + SDL_GetError());
    self->window_ = sw;
    DisplayLoss::setWindow(x11WindowId(sw));
    return self;
}

SdlWindow::~SdlWindow() {
    // Unregistered before the window is destroyed, because the id is read from the live SDL
    // window.
    if (const unsigned long id = x11WindowId(window_)) DisplayLoss::forgetWindow(id);
    if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    if (window_) SDL_DestroyWindow(win(window_));
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(win(window_)); }

// On an X server the size is the server's: SDL's own figure is the size it
// asked for, which a full-screen request without a window manager never gets.
// X11 knows no scaling of window units, so both sizes are the same there.
void SdlWindow::pixelSize(int& width, int& height) const {
    // The X server's geometry wins; otherwise the GL drawable or the surface's pixel size is used.
    if (x11WindowSize(window_, width, height)) return;
    if (gl_) {
        SDL_GL_GetDrawableSize(win(window_), &width, &height);
    } else {
        SDL_GetWindowSizeInPixels(win(window_), &width, &height);
    }
}

void SdlWindow::windowSize(int& width, int& height) const {
    if (x11WindowSize(window_, width, height)) return;
    SDL_GetWindowSize(win(window_), &width, &height);
}

void SdlWindow::makeCurrent() {
    if (gl_) SDL_GL_MakeCurrent(win(window_), static_cast<SDL_GLContext>(gl_));
}

void SdlWindow::swap() {
    if (gl_) {
        SDL_GL_SwapWindow(win(window_));
    } else if (SDL_GetWindowSurface(win(window_))) {
        SDL_UpdateWindowSurface(win(window_));
    }
}

void SdlWindow::flush() {
    if (gl_) glFlush();
}

void SdlWindow::clear(std::uint32_t rgb) {
    if (gl_) {
        makeCurrent();
        // Each byte becomes a 0-1 channel: 0x336699 gives 0.2, 0.4, 0.6; the top byte is ignored
        // and alpha is always 1.
        glClearColor(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                     1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    SDL_Surface* s = SDL_GetWindowSurface(win(window_));
    if (!s) return;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void SdlWindow::present(const std::uint32_t* pixels, int width, int height, int stride) {
    // Each row needs 4 bytes per pixel, so width 100 requires a stride of at least 400.
    if (gl_ || !pixels || width <= 0 || height <= 0 || stride < width * 4) return;
    SDL_Surface* s = SDL_GetWindowSurface(win(window_));
    if (!s) return;
    // A 1000x800 frame on an 854x480 surface copies its top-left 854x480.
    int w = std::min(width, s->w);
    int h = std::min(height, s->h);
    if (w <= 0 || h <= 0) return;
    // Surfaces that need it are locked while their pixels are written directly.
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, pixels, stride, s->format->format, s->pixels, s->pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

bool SdlWindow::readSurface(std::uint32_t* out, int width, int height) const {
    if (gl_) return false;
    SDL_Surface* s = SDL_GetWindowSurface(win(window_));
    // Unlike present there is no clipping: the whole requested area must lie inside the surface,
    // and out is filled at width*4 bytes per row.
    if (!s || width > s->w || height > s->h) return false;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    int rc = SDL_ConvertPixels(width, height, s->format->format, s->pixels, s->pitch,
                               SDL_PIXELFORMAT_ARGB8888, out, width * 4);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // Alpha is forced to 0xFF so every value reads as 0xFFRRGGBB whatever the surface format held.
    for (int i = 0; i < width * height; ++i) out[i] |= 0xFF000000u;
    return rc == 0;
}

void SdlWindow::resize(int width, int height) { SDL_SetWindowSize(win(window_), width, height); }

void SdlWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(win(window_), title.c_str()); }

bool SdlWindow::setFullscreen(bool on) {
    // Desktop full screen keeps the desktop's mode; isFullscreen tests SDL_WINDOW_FULLSCREEN, a
    // bit that this flag includes, so it reports this mode as full screen.
    return SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(win(window_)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::hasFocus() const { return (SDL_GetWindowFlags(win(window_)) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void SdlWindow::show() { SDL_ShowWindow(win(window_)); }
void SdlWindow::hide() { SDL_HideWindow(win(window_)); }
bool SdlWindow::isShown() const { return (SDL_GetWindowFlags(win(window_)) & SDL_WINDOW_SHOWN) != 0; }

}  // namespace native::sdl
