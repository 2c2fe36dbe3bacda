#pragma once
// The application object: metadata, the window, the main loop and the exit
// event. One exists at a time (Application::current).
//
// The main loop, once per turn: polls the system's events (window events go
// to the window, which hands resize and focus to its client; input goes to
// the input receiver, see Input.h), and when the next frame is due at the client's
// frame rate runs FrameHooks, the client's onFrame and the window's swap. It
// really throttles: between frames it waits (see setWait) until the next
// frame time. A frame that ends when the next is due already is swapped
// with Window::swapLater: the GL may go on drawing it while the next frame
// updates, and it shows before the next frame draws into the window.
//
// Tests drive the same loop without a screen: SDL's dummy video driver gives a
// software window, runtime::Clock::Manual replaces the clock, and setWait()
// replaces the waiting (usually by advancing the manual clock). step() runs one
// turn and runFrames(n) runs until n frames have been shown.
#include <memory>

#include "hostkit/app/Event.h"
#include "hostkit/app/Meta.h"
#include "runtime/Dynamic.h"
#include "runtime/Func.h"

namespace hostkit::utils {
class Preloader;
}

namespace hostkit::app {

class Window;

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application made last and still alive, or null.
    static Application* current;

    Meta meta;
    // Null until createWindow.
    std::shared_ptr<Window> window;
    // The platform preloader; present from construction.
    std::shared_ptr<utils::Preloader> preloader;
    // Raised by System::exit with the exit code before the process ends; a
    // listener may cancel() it to keep the program running.
    Event<void(int)> onExit;

    // Opens the window from a window attribute record: title, width, height,
    // x and y (null: centred), resizable, borderless, fullscreen, hidden,
    // maximized, minimized, alwaysOnTop, allowHighDPI, frameRate, and a context
    // record: hardware (false: a software window), vsync, depth, stencil,
    // antialiasing (samples), colorDepth, background (RGB or null), type and
    // version of the renderer. Missing fields take their usual defaults.
    // Throws runtime::Exception when a window already exists or none can open.
    std::shared_ptr<Window> createWindow(const runtime::Dynamic& attributes);

    // Runs the main loop until the window is closed or quit() is called, and
    // returns the loop's result (0, or the code given to quit; 128 + the
    // signal's number when SIGINT or SIGTERM asked the program to end).
    int exec();
    // The exit code of a program whose connection to the display was lost
    // (the X server went away or dropped it), or whose display answered with
    // an error nothing expected (its window destroyed by another client), 74
    // as sysexits.h numbers an I/O error. Either is found inside a call of
    // the display's library, which may be neither returned to nor unwound
    // through: once one line on standard error names the display (and the
    // error), System::exitNow ends the process there, with the exit event
    // (open save files are written) and nothing more drawn. Set up while an
    // application exists.
    static constexpr int kDisplayLostExitCode = 74;
    // One turn of the loop without waiting: polls events and runs a frame when
    // one is due. Returns true when a frame ran.
    bool step();
    // Runs the loop (waiting between frames as exec does) until n more frames
    // have run or the loop ends. Returns the number of frames run.
    int runFrames(int n);
    // Ends the loop after the current turn; exec returns code.
    void quit(int code = 0);
    bool running() const { return running_; }
    // Frames run since the application was made.
    long frameCount() const { return frames_; }

    // How the loop waits between frames, given the milliseconds to the next
    // frame time. Null restores the real wait (sleeping).
    static void setWait(runtime::Func<void(double)> wait);

private:
    double frameRate() const;
    double msToNextFrame() const;
    void runFrame();
    void pollEvents();

    bool running_ = false;
    bool quitRequested_ = false;
    int result_ = 0;
    long frames_ = 0;
    bool timing_ = false;
    double lastFrame_ = 0;
};

}  // namespace hostkit::app
