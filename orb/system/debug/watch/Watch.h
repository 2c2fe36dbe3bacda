#pragma once
// A debugger window for watching values: a Window under its own class name,
// so that it can be made and recognised by type. It adds nothing.
#include "orb/system/debug/Window.h"

namespace orb::system::debug::watch {

class Watch : public Window {
    ORB_CLASS(Watch, Window)

    // The window's arguments, passed on unchanged.
    void construct(const std::string& title, std::shared_ptr<stagekit::display::BitmapData> icon = nullptr,
                   double width = 0, double height = 0, bool resizable = true, Bounds bounds = std::nullopt,
                   bool closable = false, bool alwaysOnTop = true) {
        Window::construct(title, std::move(icon), width, height, resizable, bounds, closable, alwaysOnTop);
    }
};

}  // namespace orb::system::debug::watch
