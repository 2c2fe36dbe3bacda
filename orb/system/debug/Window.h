#pragma once
// The base of every debugger window: a small framed panel on the display
// list with a title bar (an optional icon left of the title), an optional
// close button and an optional resize handle in the bottom-right corner.
// The user drags it by the title bar and resizes it by the handle; it stays
// inside optional bounds and between a minimum (50 x 30) and a maximum size
// (the bounds' size). The frame is made of one- and two-pixel bitmaps
// stretched by scaling, so resizing redraws nothing.
//
// Windows without a close button take running ids (windowAmount) and start
// with the visibility saved for their id in the engine's save slot under
// "windowSettings" (a list of flags, written with ten true values when
// absent). The window never writes its visibility back.
//
// A window installs its pointer listeners on the first frame it is on a
// stage; destroy() (or close(), the close button's handler) removes them.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {
class Stage;
}
namespace stagekit::events {
class Event;
}
namespace stagekit::text {
class TextField;
}
namespace orb::system::ui {
class OrbSystemButton;
}

namespace orb::system::debug {

class Window : public stagekit::display::Sprite, public util::IOrbDestroyable {
    ORB_CLASS(Window, stagekit::display::Sprite)

    using Bounds = std::optional<stagekit::geom::Rectangle>;

    // Negative sizes count by their absolute value. With both sizes 0 the
    // frame keeps its unstretched one-pixel fills until resize().
    void construct(const std::string& title, std::shared_ptr<stagekit::display::BitmapData> icon = nullptr,
                   double width = 0, double height = 0, bool resizable = true, Bounds bounds = std::nullopt,
                   bool closable = false, bool alwaysOnTop = true);

    // The "enterFrame" handler that installs the pointer listeners once the
    // window is on a stage (it stays registered until then).
    void init(stagekit::events::Event& event);
    // Moves the window back inside its bounds (nothing without bounds).
    void bound();
    void reposition(double x, double y);
    // Sets the size (absolute values, truncated), then updateSize().
    void resize(double width, double height);
    // Clamps the size to minSize..maxSize and lays out the frame.
    void updateSize();
    // New bounds (or none); maxSize follows. Neither moves nor resizes.
    void updateBounds(Bounds bounds);
    // Applies the visibility saved for this window's id.
    void loadSaveData();
    // Puts the default visibility list (ten true values) into the save data;
    // it does not write the file.
    static void initWindowsSave();

    void onMouseDown(stagekit::events::Event& event);
    void onMouseMove(stagekit::events::Event& event);
    void onMouseUp(stagekit::events::Event& event);

    // Releases the frame, the close button and the pointer listeners. The
    // icon and the close button stay children, and the window stays in its
    // parent: taking it off the display is up to whoever added it.
    void destroy() override;
    // The close button's handler: destroy() (a subclass's override runs).
    void close();

    // The title bar's height.
    double headerHeight() const;

    // Width in x, height in y; null after destroy().
    std::optional<stagekit::geom::Point> minSize;
    std::optional<stagekit::geom::Point> maxSize;
    int _width = 0;
    // Title bar included.
    int _height = 0;
    Bounds _bounds;
    std::shared_ptr<stagekit::display::Bitmap> _background;
    std::shared_ptr<stagekit::display::Bitmap> _header;
    std::shared_ptr<stagekit::display::Bitmap> _shadow;
    std::shared_ptr<stagekit::text::TextField> _title;
    std::shared_ptr<stagekit::display::Bitmap> _handle;
    std::shared_ptr<stagekit::display::Bitmap> _icon;
    std::shared_ptr<ui::OrbSystemButton> _closeButton;
    // The pointer is over the title bar (or a drag is in progress).
    bool _overHeader = false;
    // The pointer is over the handle (or a resize is in progress).
    bool _overHandle = false;
    // The offset recorded at the press that started a drag or a resize.
    std::optional<stagekit::geom::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;
    bool _closable = false;
    // A press on the title bar or the handle brings the window to the front.
    bool _alwaysOnTop = false;
    // Index into the saved visibility list; 0 for closable windows.
    int _id = 0;

    // Non-closable windows made so far.
    static int windowAmount;

    static constexpr double MAX_SIZE = 1.79e308;
    static constexpr const char* SAVE_KEY = "windowSettings";
    static constexpr int SAVED_WINDOWS = 10;

private:
    void bringToFront();
    void removeFrameChild(std::shared_ptr<stagekit::display::DisplayObject> child);

    // The stage the pointer listeners were installed on.
    std::weak_ptr<stagekit::display::Stage> _listenedStage;
};

}  // namespace orb::system::debug
