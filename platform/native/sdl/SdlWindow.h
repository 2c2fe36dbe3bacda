#pragma once
// One SDL window with either an OpenGL context (through libepoxy) or a
// software surface. No SDL or GL types appear here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace native::sdl {

class SdlWindow {
public:
    struct Options {
        std::string title;
        int width = 854;
        int height = 480;
        std::optional<int> x;  // absent: centred
        std::optional<int> y;
        bool resizable = false;
        bool borderless = false;
        bool fullscreen = false;
        bool hidden = false;
        bool maximized = false;
        bool minimized = false;
        bool alwaysOnTop = false;
        bool allowHighDPI = false;
        // OpenGL when true; a software surface otherwise, or when no GL
        // context can be made.
        bool hardware = true;
        bool vsync = true;
        bool depth = true;
        bool stencil = true;
        int antialiasing = 0;  // samples; 0 or 1: none
        int colorDepth = 32;
        // Wanted GL version as "major.minor" (empty: 3.3 core, then 2.1).
        std::string glVersion;
    };

    // Opens the window. Throws runtime::Exception with SDL's message when no
    // window can be made at all.
    static std::unique_ptr<SdlWindow> open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::uint32_t id() const;
    bool isGL() const { return gl_ != nullptr; }
    // "3.3 core", "2.1", ... for a GL window; "" otherwise.
    const std::string& glVersion() const { return glVersion_; }

    // Size of the drawable area in pixels, and in window units.
    void pixelSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;

    void makeCurrent();
    // Shows the frame: swaps the GL buffers, or copies the software surface
    // to the screen.
    void swap();
    // GL windows: hands everything drawn so far to the GL to work on, without
    // waiting for it.
    void flush();
    // Clears the whole drawable to an RGB colour (GL or software).
    void clear(std::uint32_t rgb);
    // Software windows: copies premultiplied ARGB32 pixels (0xAARRGGBB in
    // native byte order; stride in bytes) to the top-left of the surface.
    // Pixels outside the surface are clipped; alpha is dropped (the pixels are
    // already composed over the background).
    void present(const std::uint32_t* pixels, int width, int height, int stride);
    // Reads the software surface back as 0xFFRRGGBB values (tests); empty for a
    // GL window.
    bool readSurface(std::uint32_t* out, int width, int height) const;

    void resize(int width, int height);
    void setTitle(const std::string& title);
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    bool hasFocus() const;
    void show();
    void hide();
    // Whether the window is mapped (shown) now.
    bool isShown() const;

private:
    SdlWindow() = default;
    void* window_ = nullptr;  // SDL_Window*
    void* gl_ = nullptr;      // SDL_GLContext
    std::string glVersion_;
};

}  // namespace native::sdl
