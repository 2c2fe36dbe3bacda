/*
 * Passes each input call straight to the SDL back end's input module and returns its answer, so
 * callers of hostkit::app::Input name no back-end type.
 */
#include "hostkit/app/Input.h"

#include "native/sdl/Input.h"

namespace hostkit::app::Input {

void deliverTo(const Receiver& receiver) { native::sdl::Input::install(receiver); }

void setTouchArea(double width, double height) { native::sdl::Input::setTouchArea(width, height); }

bool addMappingsFile(const std::string& path) { return native::sdl::Input::addMappingsFile(path); }

void showCursor(bool visible) { native::sdl::Input::showCursor(visible); }

int touchDeviceCount() { return native::sdl::Input::touchDeviceCount(); }

}  // namespace hostkit::app::Input
