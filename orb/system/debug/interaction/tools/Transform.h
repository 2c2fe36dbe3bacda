#pragma once
// The transform tool: a button and a crosshair cursor. While it is active it
// takes over the window's selection outline for one target sprite (the first
// selected object on screen) and draws, after each frame, a closed polygon
// through its four marker points and a mark on each marker. It registers
// four more cursors with the window (rotate, scale x, scale y, scale xy),
// shown while cursorInUse names them, and owns a hidden tooltip. Nothing in
// the tool moves the markers or starts an action: an owner or a subclass
// sets those fields.
#include <memory>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/debug/interaction/tools/Tool.h"

namespace stagekit::display {
class Graphics;
}
namespace orb::system::debug {
class TooltipOverlay;
}

namespace orb::system::debug::interaction::tools {

class Transform : public Tool {
    ORB_CLASS(Transform, Tool)

    static constexpr int MARKER_COUNT = 4;

    void construct() { Tool::construct(); }

    std::shared_ptr<Tool> init(Interaction* brain) override;
    // Picks the target and turns the window's outline off; with an empty
    // selection the outline stays on.
    void activate() override;
    void deactivate() override;
    void draw() override;

    // Ends an action: no marker, the tooltip hidden.
    void stopAction();
    // The polygon marker 0 -> 1 -> 2 -> 3 -> 0, unfilled.
    void drawTargetAreaOutline(stagekit::display::Graphics& gfx);
    // A circle of radius 2.7 on marker 0 and a 3 x 3 square centred on each
    // other marker, filled.
    void drawMarkers(stagekit::display::Graphics& gfx);

    bool _actionHappening = false;
    int _actionMarker = -1;
    std::shared_ptr<TooltipOverlay> _tooltip;
    // In the drawing surface's coordinates (the camera scroll is not taken off).
    std::vector<std::shared_ptr<math::OrbPoint>> _markers;
    std::shared_ptr<OrbSprite> _target;

private:
    static void setLineStyle(stagekit::display::Graphics& gfx);
};

}  // namespace orb::system::debug::interaction::tools
