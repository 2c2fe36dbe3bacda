#pragma once
// The move tool: a button, the four-way arrow cursor and the shortcut text
// "Shift" in its tooltip. While it is active the window shows its cursor and
// the game's mouse input is off; the tool itself moves nothing.
#include <memory>

#include "orb/math/OrbPoint.h"
#include "orb/system/debug/interaction/tools/Tool.h"

namespace orb::system::debug::interaction::tools {

class Mover : public Tool {
    ORB_CLASS(Mover, Tool)

    void construct() { Tool::construct(); }

    std::shared_ptr<Tool> init(Interaction* brain) override;

    // The window pointer's position when the tool was added.
    std::shared_ptr<math::OrbPoint> _lastCursorPosition;
};

}  // namespace orb::system::debug::interaction::tools
