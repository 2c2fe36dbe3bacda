#include "hostkit/app/Input.h"

#include "native/sdl/Input.h"

namespace hostkit::app::Input {

namespace {

InputEvent fromBackEnd(const native::sdl::InputEvent& e) {
    using From = native::sdl::InputEvent::Kind;
    static_assert(int(From::PadControl) == int(InputEvent::Kind::PadControl), "kinds listed in one order");
    InputEvent out;
    out.kind = static_cast<InputEvent::Kind>(e.kind);
    out.keyCode = e.keyCode;
    out.charCode = e.charCode;
    out.keyLocation = e.keyLocation;
    out.repeat = e.repeat;
    out.ctrl = e.ctrl;
    out.alt = e.alt;
    out.shift = e.shift;
    out.x = e.x;
    out.y = e.y;
    out.button = e.button;
    out.delta = e.delta;
    out.touchId = e.touchId;
    out.primary = e.primary;
    out.pressure = e.pressure;
    out.text = e.text;
    out.pad = e.pad;
    out.control = e.control;
    out.value = e.value;
    out.padName = e.padName;
    out.padId = e.padId;
    return out;
}

}  // namespace

void deliverTo(const Receiver& receiver) {
    if (!receiver) {
        native::sdl::Input::install(nullptr);
        return;
    }
    native::sdl::Input::install([receiver](const native::sdl::InputEvent& e) { receiver(fromBackEnd(e)); });
}

void setTouchArea(double width, double height) { native::sdl::Input::setTouchArea(width, height); }

bool addMappingsFile(const std::string& path) { return native::sdl::Input::addMappingsFile(path); }

void showCursor(bool visible) { native::sdl::Input::showCursor(visible); }

int touchDeviceCount() { return native::sdl::Input::touchDeviceCount(); }

}  // namespace hostkit::app::Input
