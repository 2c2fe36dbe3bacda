#pragma once
// The event pump. Every polled SDL event goes to the input back end
// (Input::deliver); window and quit events are also translated into
// WindowEvent for the application.
#include <cstdint>

#include "runtime/Func.h"

namespace native::sdl {

struct WindowEvent {
    enum class Type {
        Quit,
        Close,
        Resized,
        FocusGained,
        FocusLost,
        Shown,
        Hidden,
        Minimized,
        Restored,
        Exposed
    };
    Type type = Type::Quit;
    std::uint32_t windowId = 0;  // 0 for Quit
    int width = 0;               // Resized: the new size in window units
    int height = 0;
    int signal = 0;  // Quit: the termination signal that asked for it, 0 for any other request
};

namespace Events {

// Polls every pending event. Returns the number of events polled.
int poll(const runtime::Func<void(const WindowEvent&)>& onWindowEvent);

// True when the program has been asked to end (a termination signal such as
// SIGTERM or SIGINT, or the system's quit request) and the quit still waits
// in the queue. Pumps the system's events to learn it and leaves the quit
// queued for the main loop. False before the video system has started.
bool quitPending();

// Takes SIGINT and SIGTERM in place of SDL's own handlers (the video start
// calls it before SDL starts): a signal becomes a quit event at the next
// pump, as with SDL's, and that event carries the signal's number. A signal
// the process was started ignoring stays ignored.
void catchTerminationSignals();

// Queues a window event as if the system had sent it (tests, and the window's
// own close request).
void push(const WindowEvent& event);

}  // namespace Events
}  // namespace native::sdl
