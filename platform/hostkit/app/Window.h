#pragma once
// An application window, made by Application::createWindow from a window
// attribute record. It is an OpenGL window (render context "opengl") unless
// the record's context asks for no hardware rendering or no GL context can be
// made, in which case it is a software window (render context "software")
// that shows frames of premultiplied ARGB32 pixels through present().
//
// The display layer attaches itself with setClient(); the main loop then hands
// it resize and focus changes and asks it for frames at its frame rate.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"

namespace native::sdl {
class SdlWindow;
struct WindowEvent;
}  // namespace native::sdl

namespace hostkit::app {

class Application;
class WindowClient;

class Window {
public:
    // The size a window opens at when the record gives none, or one that is
    // not positive, or one the display cannot open.
    static constexpr int kDefaultWidth = 854;
    static constexpr int kDefaultHeight = 480;

    // Opens the window from the attribute record (see Application). Use
    // Application::createWindow rather than this. A size the display refuses
    // (larger than SDL or the window system allows) gets a line on standard
    // error, and the window opens at the default size instead.
    Window(Application* application, const runtime::Dynamic& attributes);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Application* application() const { return application_; }
    // The record the window was made from (fields as given, defaults not added).
    const runtime::Dynamic& attributes() const { return attributes_; }

    void setClient(WindowClient* client);
    WindowClient* client() const { return client_; }

    // Drawable size in pixels (with high DPI this can exceed the size in
    // window units), and the ratio of the two.
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    double get_scale() const { return scale_; }

    // "opengl" for a GL window, "software" otherwise.
    const std::string& renderContextType() const { return contextType_; }
    // The GL version made ("3.3 core", "2.1"); "" for a software window.
    std::string renderContextVersion() const;
    bool isGL() const { return contextType_ == "opengl"; }
    // The context's background colour (RGB), or none when the record set it
    // to null (then nothing is cleared for the client).
    std::optional<int> background() const { return background_; }
    bool vsync() const { return vsync_; }

    // GL windows: makes the window's context current. swap() shows the frame
    // (GL: swaps buffers; software: puts the surface on the screen). A window
    // not asked to open hidden, minimised or full screen is mapped by its first
    // swap().
    void makeCurrent();
    void swap();
    // The frame on the screen was shown already in the middle of this frame:
    // the next swap() leaves it there and only clears this. A frame left
    // by swapLater() shows first.
    void holdNextSwap() {
        showPending();
        holdSwap_ = true;
    }
    // Like swap(), for a frame the GL may still be drawing while the caller
    // goes on with work that does not draw (the next frame's update, say):
    // a GL window hands the frame to the GL and swaps at showPending(), which
    // whatever draws into the window next calls first. Others swap at once.
    void swapLater();
    // Shows the frame swapLater() left, if any.
    void showPending();
    bool swapPending() const { return swapPending_; }
    // Software windows: copies a frame of premultiplied ARGB32 pixels
    // (0xAARRGGBB in native byte order, stride in bytes) into the window; it
    // shows at the next swap(). Ignored by a GL window.
    void present(const std::uint32_t* pixels, int width, int height, int stride);
    // Fills the drawable with an RGB colour.
    void clear(int rgb);

    // Frames per second when no client is attached (the record's frameRate).
    double get_frameRate() const { return frameRate_; }
    void set_frameRate(double fps) { frameRate_ = fps; }

    bool get_fullscreen() const;
    bool set_fullscreen(bool on);
    const std::string& get_title() const { return title_; }
    void set_title(const std::string& title);
    // Whether the window has the input focus as last reported to the client.
    bool get_focused() const { return focused_; }

    // Asks for a new size in window units; the resize reaches the client
    // through the event loop like any other.
    void resize(int width, int height);

    // Closes the window; the main loop ends once its window is closed. The
    // client hears onWindowClosing first and is detached; so it is when the
    // window is destroyed without being closed.
    void close();
    bool closed() const { return native_ == nullptr; }

    // The SDL window id, for back ends that route raw events to this window
    // (0 once closed).
    std::uint32_t nativeId() const;
    native::sdl::SdlWindow* native() const { return native_.get(); }

    // Called by the main loop for each window event of this window.
    void receive(const native::sdl::WindowEvent& event);

private:
    void updateSize();
    // Reads the size again and tells the client when it changed.
    void sizeChanged();
    void detachClient();
    void setFocus(bool gained);

    Application* application_;
    runtime::Dynamic attributes_;
    std::unique_ptr<native::sdl::SdlWindow> native_;
    WindowClient* client_ = nullptr;
    std::string contextType_ = "software";
    std::string title_;
    std::optional<int> background_;
    bool vsync_ = true;
    double frameRate_ = 60;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    bool focused_ = true;
    bool holdSwap_ = false;
    bool swapPending_ = false;
    bool showAtFirstSwap_ = false;
};

}  // namespace hostkit::app
