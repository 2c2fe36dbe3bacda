#include "hostkit/app/Window.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "hostkit/app/WindowClient.h"
#include "native/sdl/Events.h"
#include "native/sdl/SdlWindow.h"
#include "native/sdl/Video.h"
#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "runtime/Shown.h"

namespace hostkit::app {

namespace {

bool flag(const runtime::Dynamic& rec, const char* name, bool fallback) {
    const runtime::Dynamic& v = rec[name];
    return v.isBool() ? v.asBool() : fallback;
}

std::optional<int> integer(const runtime::Dynamic& rec, const char* name) {
    const runtime::Dynamic& v = rec[name];
    if (v.isInt()) return v.asInt();
    if (v.isFloat() && std::isfinite(v.asFloat())) return runtime::toInt(v.asFloat());
    return std::nullopt;
}

// Opens the native window. When the display refuses the size asked for (SDL
// and the window systems have their limits) but opens one of the default
// size, that is the window, with a line on standard error. A display that
// cannot be started at all, or opens no window at any size, is reported as
// such, not as a size the window could not have.
std::unique_ptr<native::sdl::SdlWindow> openNative(native::sdl::SdlWindow::Options o) {
    native::sdl::Video::ensure();
    if (o.width == Window::kDefaultWidth && o.height == Window::kDefaultHeight)
        return native::sdl::SdlWindow::open(o);
    std::string refused;
    try {
        return native::sdl::SdlWindow::open(o);
    } catch (const runtime::Exception& e) {
        refused = e.text();
    }
    const int width = o.width, height = o.height;
    o.width = Window::kDefaultWidth;
    o.height = Window::kDefaultHeight;
    auto opened = native::sdl::SdlWindow::open(o);
    // SDL's text names what the display or its driver answered.
    std::cerr << runtime::shownLine("Window: the display cannot open a window of " + std::to_string(width) +
                                    " x " + std::to_string(height) + " pixels (" + runtime::shown(refused) +
                                    "); it opens at " + std::to_string(o.width) + " x " +
                                    std::to_string(o.height))
              << std::endl;
    return opened;
}

}  // namespace

Window::Window(Application* application, const runtime::Dynamic& attributes)
    : application_(application), attributes_(attributes) {
    const runtime::Dynamic& rec = attributes_;
    const runtime::Dynamic& ctx = rec["context"];

    native::sdl::SdlWindow::Options o;
    const runtime::Dynamic& title = rec["title"];
    title_ = title.isString() ? title.asString() : std::string();
    o.title = title_;
    // A size that is missing, null (a failed command-line parse) or not
    // positive falls back to the usual window size.
    std::optional<int> w = integer(rec, "width");
    std::optional<int> h = integer(rec, "height");
    o.width = w && *w > 0 ? *w : kDefaultWidth;
    o.height = h && *h > 0 ? *h : kDefaultHeight;
    o.x = integer(rec, "x");
    o.y = integer(rec, "y");
    o.resizable = flag(rec, "resizable", true);
    o.borderless = flag(rec, "borderless", false);
    o.fullscreen = flag(rec, "fullscreen", false);
    o.hidden = flag(rec, "hidden", false);
    o.maximized = flag(rec, "maximized", false);
    o.minimized = flag(rec, "minimized", false);
    o.alwaysOnTop = flag(rec, "alwaysOnTop", false);
    o.allowHighDPI = flag(rec, "allowHighDPI", true);
    const runtime::Dynamic& fps = rec["frameRate"];
    frameRate_ = fps.isNumber() && fps.asFloat() > 0 ? fps.asFloat() : 60;

    o.hardware = flag(ctx, "hardware", true);
    const runtime::Dynamic& type = ctx["type"];
    // A renderer type that names no GL flavour asks for the software path.
    if (type.isString()) {
        const std::string& t = type.asString();
        if (!t.empty() && t != "opengl" && t != "opengles" && t != "webgl") o.hardware = false;
    }
    o.vsync = flag(ctx, "vsync", true);
    o.depth = flag(ctx, "depth", true);
    o.stencil = flag(ctx, "stencil", true);
    std::optional<int> aa = integer(ctx, "antialiasing");
    o.antialiasing = aa && *aa > 0 ? std::min(*aa, 16) : 0;
    std::optional<int> cd = integer(ctx, "colorDepth");
    o.colorDepth = cd && *cd > 0 ? *cd : 32;
    const runtime::Dynamic& version = ctx["version"];
    if (version.isString()) o.glVersion = version.asString();
    vsync_ = o.vsync;

    if (!ctx.isRecord() || !ctx.asRecord().has("background")) {
        background_ = 0;
    } else if (std::optional<int> bg = integer(ctx, "background")) {
        background_ = *bg & 0xFFFFFF;
    }

    // A window to be shown opens hidden and maps with its first frame: the
    // program's first picture (a loading screen, say) is drawn into it
    // meanwhile, so the window never shows an empty or black frame first.
    // A window asked to open minimised or full screen maps at once, as
    // before: SDL takes a window full screen only once it is shown, and the
    // program must see the full-screen size from the start.
    showAtFirstSwap_ = !o.hidden && !o.minimized && !o.fullscreen;
    if (showAtFirstSwap_) o.hidden = true;
    native_ = openNative(o);
    contextType_ = native_->isGL() ? "opengl" : "software";
    focused_ = true;
    updateSize();
    if (background_) {
        clear(*background_);
        // A window on the screen already shows its background at once.
        if (!showAtFirstSwap_) swap();
    }
}

Window::~Window() { detachClient(); }

void Window::detachClient() {
    WindowClient* client = client_;
    client_ = nullptr;
    if (!client) return;
    // The client frees its GL objects in the window's own context, which is
    // still alive here.
    if (native_) native_->makeCurrent();
    client->onWindowClosing(*this);
}

std::string Window::renderContextVersion() const { return native_ ? native_->glVersion() : std::string(); }

void Window::setClient(WindowClient* client) { client_ = client; }

void Window::makeCurrent() {
    if (native_) native_->makeCurrent();
}

void Window::swap() {
    swapPending_ = false;
    if (holdSwap_) {
        holdSwap_ = false;
        return;
    }
    if (!native_) return;
    if (showAtFirstSwap_) {
        // Mapped first: what is put into an unmapped window is lost.
        showAtFirstSwap_ = false;
        native_->show();
    }
    native_->swap();
}

void Window::swapLater() {
    // A window still to be mapped maps with this frame at once.
    if (holdSwap_ || !native_ || !isGL() || showAtFirstSwap_) {
        swap();
        return;
    }
    native_->flush();
    swapPending_ = true;
}

void Window::showPending() {
    if (swapPending_) swap();
}

void Window::present(const std::uint32_t* pixels, int width, int height, int stride) {
    if (native_) native_->present(pixels, width, height, stride);
}

void Window::clear(int rgb) {
    showPending();
    if (native_) native_->clear(static_cast<std::uint32_t>(rgb) & 0xFFFFFF);
}

bool Window::get_fullscreen() const { return native_ && native_->isFullscreen(); }

bool Window::set_fullscreen(bool on) {
    if (!native_) return false;
    bool ok = native_->setFullscreen(on);
    // Whatever size the switch gave the window, granted or not, is the
    // client's from now on.
    sizeChanged();
    return ok;
}

void Window::set_title(const std::string& title) {
    title_ = title;
    if (native_) native_->setTitle(title);
}

void Window::resize(int width, int height) {
    if (native_ && width > 0 && height > 0) native_->resize(width, height);
}

void Window::close() {
    showPending();
    detachClient();
    native_.reset();
}

std::uint32_t Window::nativeId() const { return native_ ? native_->id() : 0; }

void Window::updateSize() {
    if (!native_) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    native_->pixelSize(pw, ph);
    native_->windowSize(ww, wh);
    width_ = pw;
    height_ = ph;
    scale_ = ww > 0 ? static_cast<double>(pw) / ww : 1.0;
}

void Window::sizeChanged() {
    int oldW = width_, oldH = height_;
    updateSize();
    if ((width_ != oldW || height_ != oldH) && client_) client_->onResize(width_, height_);
}

void Window::setFocus(bool gained) {
    // The client hears of a change only: never two losses (or gains) in a row.
    if (gained == focused_) return;
    focused_ = gained;
    if (client_) client_->onFocus(gained);
}

void Window::receive(const native::sdl::WindowEvent& e) {
    using T = native::sdl::WindowEvent::Type;
    switch (e.type) {
        case T::Close:
            close();
            break;
        case T::Resized: {
            int oldW = width_, oldH = height_;
            updateSize();
            if (e.width > 0 && e.height > 0 && (width_ <= 0 || height_ <= 0)) {
                width_ = e.width;
                height_ = e.height;
            }
            if ((width_ != oldW || height_ != oldH) && client_) client_->onResize(width_, height_);
            break;
        }
        case T::Exposed:
            // A window manager that resizes a window SDL already counts at
            // the new size (one made full screen, say) is heard of only
            // through the parts of the window it uncovers.
            sizeChanged();
            break;
        case T::FocusGained:
            setFocus(true);
            break;
        case T::FocusLost:
            setFocus(false);
            break;
        default:
            break;
    }
}

}  // namespace hostkit::app
