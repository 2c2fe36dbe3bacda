#pragma once
// The engine's mouse: a pointer whose global position follows the platform
// mouse once per step, three buttons, the wheel, and a cursor. The cursor is
// either the platform's own or an engine image drawn in a display container
// that follows the mouse; which one shows depends on the order of the
// visibility calls, not on the two flags alone.
#include <cstddef>
#include <memory>
#include <string>

#include "orb/OrbClass.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/input/OrbPointer.h"
#include "orb/input/OrbStageListeners.h"
#include "orb/input/mouse/OrbMouseButton.h"
#include "runtime/Func.h"
#include "stagekit/display/BitmapData.h"

namespace stagekit::display {
class Bitmap;
class Sprite;
}  // namespace stagekit::display

namespace orb::input::mouse {

// The engine's default cursor: a 24 x 32 arrow with its tip at (0, 0),
// decoded from the program's embedded resources. The size asked for is ignored.
class GraphicCursor : public stagekit::display::BitmapData {
    ORB_CLASS(GraphicCursor, stagekit::display::BitmapData)

    void construct(int width = 0, int height = 0, bool transparent = true,
                   std::uint32_t fillRGBA = 0xFFFFFFFF);

    static std::string resourceName;
};

class OrbMouse : public OrbPointer, public IOrbInputManager {
    ORB_CLASS(OrbMouse, OrbPointer)

    // Something that makes a display bitmap for the cursor (a class's
    // constructor); one that gives none shows the default arrow.
    using BitmapFactory = runtime::Func<std::shared_ptr<stagekit::display::Bitmap>()>;

    void construct(std::shared_ptr<stagekit::display::Sprite> cursorContainer);
    ~OrbMouse() override;

    virtual void update() override;
    // The three buttons back to released; the wheel is left alone.
    void reset() override;
    void onFocus() override;
    void onFocusLost() override;
    void destroy() override;

    // Replaces the engine cursor image: the default arrow, a bitmap, an asset
    // id (an unknown id gives an empty image) or a bitmap factory; then scaled
    // and offset from the mouse position. Visibility is not changed.
    void load(double scale = 1, int xOffset = 0, int yOffset = 0);
    void load(std::shared_ptr<stagekit::display::BitmapData> graphic, double scale = 1, int xOffset = 0,
              int yOffset = 0);
    void load(const std::string& assetId, double scale = 1, int xOffset = 0, int yOffset = 0);
    void load(std::nullptr_t, double scale = 1, int xOffset = 0, int yOffset = 0) {
        load(scale, xOffset, yOffset);
    }
    void load(const char* assetId, double scale = 1, int xOffset = 0, int yOffset = 0) {
        load(std::string(assetId ? assetId : ""), scale, xOffset, yOffset);
    }
    void load(const BitmapFactory& graphicClass, double scale = 1, int xOffset = 0, int yOffset = 0);

    void showCursor();
    void hideCursor();
    void showSystemCursor();
    void hideSystemCursor();
    bool set_visible(bool value);
    bool set_useSystemCursor(bool value);
    void onGameStart();
    void onMouseLeave(stagekit::events::Event& event);
    void onMouseWheel(stagekit::events::Event& event);

    // While false, button and wheel events are ignored (positions still follow).
    bool enabled = true;
    // The latest wheel delta, kept for the one step after it, else 0.
    int wheel = 0;
    std::shared_ptr<stagekit::display::Sprite> cursorContainer;
    bool visible = true;
    bool useSystemCursor = false;
    std::shared_ptr<OrbMouseButton> _leftButton;
    std::shared_ptr<OrbMouseButton> _middleButton;
    std::shared_ptr<OrbMouseButton> _rightButton;
    std::shared_ptr<stagekit::display::Bitmap> _cursor;
    bool _wheelUsed = false;
    bool _visibleWhenFocusLost = true;
    // x and y as they were before the latest update().
    int _prevX = 0;
    int _prevY = 0;

private:
    void placeCursor(std::shared_ptr<stagekit::display::Bitmap> cursor, double scale, int xOffset,
                     int yOffset);
    void unsubscribe();

    // Declared after the buttons so that the stage listeners go first.
    OrbStageListeners _stage;
    bool _subscribed = false;
};

}  // namespace orb::input::mouse
