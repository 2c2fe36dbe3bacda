#pragma once
// A debugger window for tracking values: a Watch under its own class name.
// It adds nothing.
#include "orb/system/debug/watch/Watch.h"

namespace orb::system::debug::watch {

class Tracker : public Watch {
    ORB_CLASS(Tracker, Watch)

    // The window's arguments, passed on unchanged.
    void construct(const std::string& title, std::shared_ptr<stagekit::display::BitmapData> icon = nullptr,
                   double width = 0, double height = 0, bool resizable = true, Bounds bounds = std::nullopt,
                   bool closable = false, bool alwaysOnTop = true) {
        Watch::construct(title, std::move(icon), width, height, resizable, bounds, closable, alwaysOnTop);
    }
};

}  // namespace orb::system::debug::watch
