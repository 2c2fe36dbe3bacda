#include "native/sdl/MessageBox.h"

#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include "native/sdl/Video.h"

namespace native::sdl::MessageBox {

namespace {

volatile std::sig_atomic_t fatalExitCode = 1;

[[noreturn]] void endNow() { ::_exit(fatalExitCode); }

void onSignal(int) { endNow(); }

// Xlib's handler types, with the display and event left opaque: the handlers
// only end the process.
using XErrorHandler = int (*)(void*, void*);
using XIOErrorHandler = int (*)(void*);
int onXError(void*, void*) { endNow(); }
int onXIOError(void*) { endNow(); }

// SDL's X11 message box reports a destroyed window through Xlib, whose
// default handlers print and exit(1). Ours end the process the way the box
// would. SDL loads Xlib itself; taking the same library here (never loading
// it when it is absent) reaches the handlers its connection uses.
void guardX11() {
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!xlib) return;
    auto setError = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(::dlsym(xlib, "XSetErrorHandler"));
    auto setIOError =
        reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(::dlsym(xlib, "XSetIOErrorHandler"));
    if (setError) setError(&onXError);
    if (setIOError) setIOError(&onXIOError);
    // The library stays loaded: the handlers are needed until the process ends.
}

// SDL's X11 box runs in a child process of its own. Should this process end
// while the box is up, the box must not stay behind: a child made from here
// on dies with its parent.
pid_t boxParent = 0;
void childDiesWithParent() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != boxParent) ::_exit(fatalExitCode);  // the parent is already gone
}

}  // namespace

bool showError(const std::string& caption, const std::string& text) {
    // A headless driver has no screen: a box would either fail or, through
    // the X11 fallback, wait for a click nobody can give.
    if (Video::headless()) return false;
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
}

bool showFatalError(const std::string& caption, const std::string& text, int exitCode) {
    fatalExitCode = exitCode;
    // SDL turns SIGTERM and SIGINT into a quit event that the box's own loop
    // never reads; here they end the process.
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
    boxParent = ::getpid();
    ::pthread_atfork(nullptr, nullptr, &childDiesWithParent);
    guardX11();
    return showError(caption, text);
}

}  // namespace native::sdl::MessageBox
