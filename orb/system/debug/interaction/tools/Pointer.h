#pragma once
// The crosshair tool: a button and a cursor of its own, and a selection
// rectangle drawn after each frame while a selection drag is flagged in its
// fields (which an owner or a subclass sets).
#include <memory>

#include "orb/math/OrbRect.h"
#include "orb/system/debug/interaction/tools/Tool.h"

namespace orb::system::debug::interaction::tools {

class Pointer : public Tool {
    ORB_CLASS(Pointer, Tool)

    void construct();

    std::shared_ptr<Tool> init(Interaction* brain) override;
    // Outlines the selection area (less the camera scroll) when a selection
    // is happening; on a blitting renderer the marks go into the camera.
    void draw() override;

    bool _selectionHappening = false;
    // In world coordinates.
    std::shared_ptr<math::OrbRect> _selectionArea;
};

}  // namespace orb::system::debug::interaction::tools
