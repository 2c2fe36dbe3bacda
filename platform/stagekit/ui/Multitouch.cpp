/*
 * Reports ten touch points whenever SDL finds a touch device.
 */
#include "stagekit/ui/Multitouch.h"

#include "native/sdl/Input.h"

namespace stagekit::ui {

int Multitouch::get_maxTouchPoints() { return native::sdl::Input::touchDeviceCount() > 0 ? 10 : 0; }

}  // namespace stagekit::ui
