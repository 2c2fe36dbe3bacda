/*
 * Drains SDL's event queue on the main thread: every polled event goes to the input back end, and
 * window and quit events are also turned into WindowEvent for the caller. SIGINT and SIGTERM are
 * taken over from SDL; their handler only records the signal number, and the next poll or
 * quitPending turns it into a queued SDL_QUIT. The number is attached to the Quit event when that
 * event is read. push goes the other way, building an SDL event from a WindowEvent. Nothing is
 * pumped before Video::ready reports true.
 */
#include "native/sdl/Events.h"

#include <SDL.h>
#include <signal.h>

#include <csignal>

#include "native/sdl/Input.h"
#include "native/sdl/Video.h"

namespace native::sdl::Events {

namespace {

// A termination signal that has arrived and is not in the queue yet: the
// handler only notes it (nothing else is safe there), the pump on the main
// thread queues the quit.
volatile std::sig_atomic_t arrivedSignal = 0;
// The signal of the quit event queued for it, given to that event when it is
// read.
int queuedSignal = 0;

void onTerminationSignal(int sig) { arrivedSignal = sig; }

void queueSignalledQuit() {
    // Read once, so the test and the value stored below come from the same read.
    const int sig = arrivedSignal;
    if (sig == 0) return;
    arrivedSignal = 0;
    // Kept for translate, which hands it to the Quit event and then clears it, so a later quit
    // from the system carries 0.
    queuedSignal = sig;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

bool translate(const SDL_Event& e, WindowEvent& out) {
    if (e.type == SDL_QUIT) {
        out.type = WindowEvent::Type::Quit;
        out.signal = queuedSignal;
        queuedSignal = 0;
        return true;
    }
    // Other event types give no WindowEvent; poll still hands them to the input back end.
    if (e.type != SDL_WINDOWEVENT) return false;
    out.windowId = e.window.windowID;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.type = WindowEvent::Type::Close;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.type = WindowEvent::Type::Resized;
            out.width = e.window.data1;
            out.height = e.window.data2;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = WindowEvent::Type::FocusGained;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = WindowEvent::Type::FocusLost;
            return true;
        case SDL_WINDOWEVENT_SHOWN:
            out.type = WindowEvent::Type::Shown;
            return true;
        case SDL_WINDOWEVENT_HIDDEN:
            out.type = WindowEvent::Type::Hidden;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = WindowEvent::Type::Minimized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.type = WindowEvent::Type::Restored;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out.type = WindowEvent::Type::Exposed;
            return true;
        // Subtypes such as ENTER and LEAVE give no WindowEvent here; the input back end turns
        // those two into mouse enter and leave.
        default:
            return false;
    }
}
}  // namespace

int poll(const runtime::Func<void(const WindowEvent&)>& onWindowEvent) {
    if (!Video::ready()) return 0;
    // Done before draining, so a signal that has already arrived is read in this same loop.
    queueSignalledQuit();
    int n = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ++n;
        WindowEvent w;
        if (translate(e, w)) {
            // The callback may be empty; the event still reaches the input back end below.
            if (onWindowEvent) onWindowEvent(w);
        }
        Input::deliver(e);
    }
    return n;
}

bool quitPending() {
    if (!Video::ready()) return false;
    // The signal handler only notes the signal; here it becomes the quit
    // event.
    queueSignalledQuit();
    // Brings pending system events into SDL's queue, so a quit request from the system is seen.
    SDL_PumpEvents();
    // With no array and SDL_PEEKEVENT, SDL counts the matching events without removing them, so
    // the quit stays queued for poll.
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

void catchTerminationSignals() {
    // Repeated calls install the handlers only once.
    static bool caught = false;
    if (caught) return;
    caught = true;
    // Stops SDL from installing its own SIGINT and SIGTERM handlers when it starts, which would
    // replace the ones set here.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A signal the process was started ignoring keeps its ignored disposition.
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = &onTerminationSignal;
        sigemptyset(&action.sa_mask);
        // System calls interrupted by the signal resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(sig, &action, nullptr);
    }
}

void push(const WindowEvent& w) {
    Video::ensure();
    SDL_Event e;
    SDL_zero(e);
    // A pushed Quit carries no signal of its own; translate fills in whatever queuedSignal holds
    // when it is read.
    if (w.type == WindowEvent::Type::Quit) {
        e.type = SDL_QUIT;
    } else {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = w.windowId;
        // The inverse of translate: Resized with 800 by 600 becomes SIZE_CHANGED with data1 800
        // and data2 600, which poll turns back into Resized 800 by 600.
        switch (w.type) {
            case WindowEvent::Type::Close:
                e.window.event = SDL_WINDOWEVENT_CLOSE;
                break;
            case WindowEvent::Type::Resized:
                e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
                e.window.data1 = w.width;
                e.window.data2 = w.height;
                break;
            case WindowEvent::Type::FocusGained:
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                break;
            case WindowEvent::Type::FocusLost:
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                break;
            case WindowEvent::Type::Shown:
                e.window.event = SDL_WINDOWEVENT_SHOWN;
                break;
            case WindowEvent::Type::Hidden:
                e.window.event = SDL_WINDOWEVENT_HIDDEN;
                break;
            case WindowEvent::Type::Minimized:
                e.window.event = SDL_WINDOWEVENT_MINIMIZED;
                break;
            case WindowEvent::Type::Restored:
                e.window.event = SDL_WINDOWEVENT_RESTORED;
                break;
            case WindowEvent::Type::Exposed:
                e.window.event = SDL_WINDOWEVENT_EXPOSED;
                break;
            // Only there to cover every enumerator; Quit is handled above and never reaches this
            // switch.
            case WindowEvent::Type::Quit:
                break;
        }
    }
    SDL_PushEvent(&e);
}

}  // namespace native::sdl::Events
