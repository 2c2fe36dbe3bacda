#pragma once
// The debugger's "Tools" window. It holds the interaction tools (pointer,
// mover, eraser, transform), shows a toggle button for each tool that has
// one, keeps which tool is active and, while one is, shows that tool's own
// cursor image in place of the system cursor and turns the game's mouse
// input off. It records for the tools the pointer's state, its position in
// world coordinates and which keys are down, and after each frame lets
// every tool draw its marks and outlines the selection (on a blitting
// renderer; on the hardware renderer nothing is drawn).
//
// The window works only on what it is given: whoever uses it fills
// selectedItems. It is built over the overlay's display container, which
// receives the cursor layer and reports the pointer entering and leaving
// the overlay.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/input/OrbPointer.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/debug/Window.h"
#include "runtime/Func.h"

namespace stagekit::display {
class DisplayObject;
class Graphics;
class Stage;
}  // namespace stagekit::display

namespace orb::system::debug::interaction {

namespace tools {
class Tool;
}

// A pointer placed from a stage position already divided by the scale.
class InteractionPointer : public input::OrbPointer {
    ORB_CLASS(InteractionPointer, input::OrbPointer)

    void construct() {}
    void setGlobalScreenPosition(int x, int y) {
        _globalScreenX = x;
        _globalScreenY = y;
    }
};

class Interaction : public Window {
    ORB_CLASS(Interaction, Window)

    using ToolRef = std::shared_ptr<tools::Tool>;

    // Button layout: two per row, 25 pixels apart from x 10, rows 20 pixels
    // apart from y 20, and a margin of 10 around them.
    static constexpr int BUTTONS_PER_ROW = 2;
    static constexpr int BUTTON_STEP = 25;
    static constexpr int FIRST_BUTTON_X = -15 + BUTTON_STEP;
    static constexpr int ROW_STEP = 20;
    static constexpr int MARGIN = 10;

    void construct(std::shared_ptr<stagekit::display::Sprite> container);

    // Initialises the tool for this window, keeps it and, when it has a
    // button, places the button and grows the window around the buttons.
    void addTool(const ToolRef& tool);
    int countToolsWithUIButton() const;
    // Makes the tool the active one; the active tool again, or null, leaves
    // none active. Does nothing once the window is destroyed.
    void setActiveTool(ToolRef value);
    // The overlay and this window are visible.
    bool isActive() const;
    bool isInUse() const;
    // The key's last event was a key-down (false for a key never seen).
    bool keyPressed(int keyCode) const;
    // The engine's shared drawing surface, cleared, when it renders by
    // blitting; otherwise null and nothing is drawn.
    stagekit::display::Graphics* getDebugGraphics();
    // Copies the shared drawing surface into the camera's buffer when the
    // engine renders by blitting.
    static void copyDebugGraphicsToCamera();
    // The main camera's scroll, (0, 0) without a camera.
    static void cameraScroll(double& x, double& y);

    // Adds a hidden cursor image under the name to the cursor layer (nothing
    // for a null image). Names may repeat.
    void registerCustomCursor(const std::string& name, std::shared_ptr<stagekit::display::BitmapData> image);
    void updateCustomCursors();
    void setToolsCursorVisibility(bool visible);
    void setSystemCursorVisibility(bool visible);
    void saveSystemCursorInfo();
    void restoreSystemCursor();

    void updateMouse(stagekit::events::Event& event);
    void handleMouseClick(stagekit::events::Event& event);
    void handleKeyEvent(stagekit::events::Event& event);
    void handleMouseInDebugger(stagekit::events::Event& event);
    void postDraw();
    void handleDebuggerVisibilityChanged();

    // The object is an OrbDebugger or lies inside one.
    static bool belongsToDebugger(const stagekit::display::DisplayObject* object);
    // A red outline around each selected object on screen.
    void drawItemsSelection();

    // Releases the listeners, the cursor layer, the tools and the selection.
    // The frame and the buttons stay on the display; their clicks no longer
    // reach the window.
    void destroy() override;

    ToolRef activeTool;
    std::shared_ptr<group::OrbTypedGroup<OrbObject>> selectedItems;
    // World position of the pointer, shifted by half the cursor image.
    std::shared_ptr<math::OrbPoint> orbPointer;
    bool pointerJustPressed = false;
    bool pointerJustReleased = false;
    bool pointerPressed = false;
    bool shouldDrawItemsSelection = true;
    std::shared_ptr<stagekit::display::Sprite> _container;
    std::shared_ptr<stagekit::display::Sprite> _customCursor;
    std::vector<ToolRef> _tools;
    // Stamped on key releases.
    int _turn = 2;
    std::map<int, bool> _keysDown;
    std::map<int, int> _keysUp;
    bool _wasMouseVisible = false;
    bool _wasUsingSystemCursor = false;
    // The pointer is over the overlay's container.
    bool _debuggerInteraction = false;
    std::shared_ptr<InteractionPointer> _orbPointer;

private:
    std::shared_ptr<Interaction> self() { return std::static_pointer_cast<Interaction>(shared_from_this()); }

    bool _destroyed = false;
    std::weak_ptr<stagekit::display::Stage> _stage;
    runtime::Func<void()> _postDrawListener;
    runtime::Func<void()> _visibilityListener;
};

}  // namespace orb::system::debug::interaction
