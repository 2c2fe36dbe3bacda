#include "stagekit/ui/Multitouch.h"

#include "hostkit/app/Input.h"

namespace stagekit::ui {

int Multitouch::get_maxTouchPoints() { return hostkit::app::Input::touchDeviceCount() > 0 ? 10 : 0; }

}  // namespace stagekit::ui
