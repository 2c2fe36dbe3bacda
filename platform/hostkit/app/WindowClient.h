#pragma once
// The receiving side of a window: what the display layer (the stage) gives the
// application's main loop. The loop knows nothing of the display list; it polls
// the window's events, hands them to the window's client, and once per frame,
// at the client's frame rate, asks it to run and draw a frame.
//
// Events arrive between frames, on the main thread, in the order they happened.
namespace hostkit::app {

class Window;

class WindowClient {
public:
    virtual ~WindowClient() = default;

    // Frames per second the loop throttles to (read before every frame).
    virtual double frameRate() const = 0;
    // One frame: raise "enterFrame" and render the display list into the
    // window. The loop presents (swaps) afterwards.
    virtual void onFrame(Window& window) = 0;
    // The drawable size changed, in pixels.
    virtual void onResize(int width, int height) = 0;
    // The window gained or lost the input focus. The loop never reports two
    // losses (or two gains) in a row.
    virtual void onFocus(bool gained) = 0;
    // The window is closing (close() or its destruction) and detaches its
    // client. Its GL context is still current: what the client made for the
    // window (textures, buffers, programs) is freed here, and the window is
    // never used by the client again.
    virtual void onWindowClosing(Window& window) { (void)window; }
};

}  // namespace hostkit::app
