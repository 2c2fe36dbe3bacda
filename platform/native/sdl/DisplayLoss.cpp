#include "native/sdl/DisplayLoss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Shown.h"

// Xlib last, for its types only (its functions are taken at run time): its
// macros (None, Status, Bool...) would break the headers above.
#include <X11/Xlib.h>

namespace native::sdl::DisplayLoss {

namespace {

int exitCode = 1;
void (*endProcess)(int) = nullptr;
// Set once the loss or an error has been reported: should the end meet the
// connection again, the process ends at once instead of reporting twice.
bool lost = false;
// The program's window on the server (0: none), for the error line.
unsigned long programWindow = 0;

// Xlib as SDL loaded it, or null while nothing has loaded it: this file
// never loads it on its own account. Once found it stays loaded, since its
// handlers are ours.
void* xlib() {
    static void* lib = nullptr;
    if (!lib) lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    return lib;
}

using DisplayString = decltype(&::XDisplayString);
using ErrorText = decltype(&::XGetErrorText);
using ErrorDatabaseText = decltype(&::XGetErrorDatabaseText);
DisplayString displayString = nullptr;
ErrorText errorText = nullptr;
ErrorDatabaseText errorDatabaseText = nullptr;

// The name as the connection was opened with (reading it asks the server
// nothing); the environment's where Xlib cannot tell. The name is the
// environment's text, so it is quoted as lines show outside text.
std::string displayName(::Display* display) {
    const char* name = display && displayString ? displayString(display) : nullptr;
    if (!name || !*name) name = std::getenv("DISPLAY");
    return runtime::shown(name ? name : "");
}

[[noreturn]] void reportAndEnd(const std::string& line) {
    // Whole through shownLine, as every line on standard error goes (the
    // pieces from outside in it are shown already). The handlers run as
    // ordinary calls inside Xlib, not in a signal, so they may allocate.
    std::fprintf(stderr, "%s\n", runtime::shownLine(line).c_str());
    std::fflush(stderr);
    if (endProcess) endProcess(exitCode);
    ::_exit(exitCode);
}

int onIOError(::Display* display) {
    if (lost) ::_exit(exitCode);
    lost = true;
    reportAndEnd("The connection to the X display \"" + displayName(display) +
                 "\" was lost; the program ends");
}

// An error the server answered a request with, where no handler of SDL's or
// the GL driver's was set to expect it (they set their own around the calls
// whose errors they handle): the window went (another client destroyed it),
// or a resource the program relies on did. The connection still works, but
// the program cannot go on drawing, so it ends as on a lost connection.
// What the error is called comes from Xlib's own tables, which asks the
// server nothing (a handler may send no request).
int onError(::Display* display, ::XErrorEvent* event) {
    if (lost) ::_exit(exitCode);
    lost = true;
    char text[256] = "";
    if (errorText) errorText(display, event->error_code, text, sizeof text);
    std::string error = *text ? runtime::shown(text) : "error " + std::to_string(event->error_code);
    // Core requests (major codes below 128) have names in Xlib's tables;
    // an extension's requests are named by its number and the minor code.
    std::string request;
    if (event->request_code < 128 && errorDatabaseText) {
        char name[128] = "";
        errorDatabaseText(display, "XRequest", std::to_string(event->request_code).c_str(), "", name,
                          sizeof name);
        request = runtime::shown(name);
    }
    if (request.empty())
        request = "request " + std::to_string(event->request_code) + "." + std::to_string(event->minor_code);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", event->resourceid);
    const std::string on = event->resourceid && event->resourceid == programWindow
                               ? std::string("on the program's window ") + id
                               : std::string("on resource ") + id;
    reportAndEnd("The X display \"" + displayName(display) + "\" refused a request of the program (" + error +
                 " in " + request + ", " + on + "); the program ends");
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
    auto setError = reinterpret_cast<decltype(&::XSetErrorHandler)>(::dlsym(lib, "XSetErrorHandler"));
    displayString = reinterpret_cast<DisplayString>(::dlsym(lib, "XDisplayString"));
    errorText = reinterpret_cast<ErrorText>(::dlsym(lib, "XGetErrorText"));
    errorDatabaseText = reinterpret_cast<ErrorDatabaseText>(::dlsym(lib, "XGetErrorDatabaseText"));
    if (setIOError) setIOError(&onIOError);
    if (setError) setError(&onError);
}

void setWindow(unsigned long xWindow) { programWindow = xWindow; }

void forgetWindow(unsigned long xWindow) {
    if (programWindow == xWindow) programWindow = 0;
}

}  // namespace native::sdl::DisplayLoss
