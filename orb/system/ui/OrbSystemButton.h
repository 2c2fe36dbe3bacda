#pragma once
// The small icon button of the engine's system overlays (the debugger's
// windows): a display sprite showing one bitmap, driven by the display list's
// own mouse events rather than the engine's input. It dims by 0.2 while the
// pointer is over it, calls its handler when a click completes (a release
// over it after a press on it), and as a toggle shows its state by its
// transparency (0.3 when toggled, 1 when not).
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Func.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Sprite.h"

namespace stagekit::events {
class Event;
}

namespace orb::system::ui {

class OrbSystemButton : public stagekit::display::Sprite, public util::IOrbDestroyable {
    ORB_CLASS(OrbSystemButton, stagekit::display::Sprite)

    using Handler = runtime::Func<void()>;

    // A null icon leaves the button without a child until changeIcon.
    void construct(std::shared_ptr<stagekit::display::BitmapData> icon = nullptr, Handler upHandler = {},
                   bool toggleMode = false);

    // Replaces the icon (the button's only child) by a new bitmap of it.
    void changeIcon(const std::shared_ptr<stagekit::display::BitmapData>& icon);
    // As a toggle, alpha 0.3 for true and 1 for false; either way stores it.
    bool set_toggled(bool value);
    // Stops listening to the pointer and drops the icon and the handler; the
    // icon stays on the display list.
    void destroy() override;

    void onMouseDown(stagekit::events::Event& event);
    void onMouseUp(stagekit::events::Event& event);
    void onMouseOver(stagekit::events::Event& event);
    void onMouseOut(stagekit::events::Event& event);

    Handler upHandler;
    // False: presses are still recorded, but clicks, toggling and dimming are not.
    bool enabled = true;
    bool toggleMode = false;
    bool toggled = false;
    std::shared_ptr<stagekit::display::Bitmap> _icon;
    // A press on the button whose click has not completed yet.
    bool _mouseDown = false;
};

}  // namespace orb::system::ui
