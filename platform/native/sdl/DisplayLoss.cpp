#include "native/sdl/DisplayLoss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "runtime/Shown.h"

// Xlib last, for its types only (its functions are taken at run time): its
// macros (None, Status, Bool...) would break the headers above.
#include <X11/Xlib.h>

namespace native::sdl::DisplayLoss {

namespace {

int exitCode = 1;
void (*endProcess)(int) = nullptr;
// Set once the loss has been reported: should the end meet the closed
// connection again, the process ends at once instead of reporting twice.
bool lost = false;

// Xlib as SDL loaded it, or null while nothing has loaded it: this file
// never loads it on its own account. Once found it stays loaded, since its
// handler is ours.
void* xlib() {
    static void* lib = nullptr;
    if (!lib) lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    return lib;
}

using DisplayString = decltype(&::XDisplayString);
DisplayString displayString = nullptr;

int onIOError(::Display* display) {
    if (lost) ::_exit(exitCode);
    lost = true;
    // The name as the connection was opened with (reading it asks the server
    // nothing); the environment's where Xlib cannot tell.
    const char* name = display && displayString ? displayString(display) : nullptr;
    if (!name || !*name) name = std::getenv("DISPLAY");
    // The name is the environment's text.
    std::fprintf(stderr, "The connection to the X display \"%s\" was lost; the program ends\n",
                 runtime::shown(name ? name : "").c_str());
    std::fflush(stderr);
    if (endProcess) endProcess(exitCode);
    ::_exit(exitCode);
}

}  // namespace

void setExit(int code, void (*end)(int)) {
    exitCode = code;
    endProcess = end;
}

void guard() {
    void* lib = xlib();
    if (!lib) return;
    auto setIOError = reinterpret_cast<decltype(&::XSetIOErrorHandler)>(::dlsym(lib, "XSetIOErrorHandler"));
    displayString = reinterpret_cast<DisplayString>(::dlsym(lib, "XDisplayString"));
    if (setIOError) setIOError(&onIOError);
}

}  // namespace native::sdl::DisplayLoss
