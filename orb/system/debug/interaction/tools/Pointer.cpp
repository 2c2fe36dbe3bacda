/*
 * Builds the crosshair tool. The selection rectangle is made before the base construct, init gives
 * the tool a button and cursor from the crosshair icon class, and draw outlines the selection
 * after each frame while one is flagged.
 */
#include "orb/system/debug/interaction/tools/Pointer.h"

#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug::interaction::tools {

void Pointer::construct() {
    _selectionArea = math::OrbRect::make();
    Tool::construct();
}

std::shared_ptr<Tool> Pointer::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Pointer";
    setButton(runtime::Type::of<GraphicCursorCross>());
    setCursor(GraphicCursorCross::make(0, 0));
    return self();
}

void Pointer::draw() {
    auto* gfx = _brain ? _brain->getDebugGraphics() : nullptr;
    if (!gfx) return;
    if (_selectionHappening) {
        double scrollX, scrollY;
        // The area is in world coordinates, so taking off the scroll gives screen coordinates: x
        // 300 with scroll x 100 is drawn at 200.
        Interaction::cameraScroll(scrollX, scrollY);
        gfx->lineStyle(0.9, 0xBB0000);
        gfx->drawRect(_selectionArea->x - scrollX, _selectionArea->y - scrollY, _selectionArea->width,
                      _selectionArea->height);
    }
    // Runs whether or not a selection was drawn.
    Interaction::copyDebugGraphicsToCamera();
}

RUNTIME_REGISTRATION(orb_system_debug_interaction_tools_Pointer) {
    runtime::Type::define<Pointer>("orb.system.debug.interaction.tools.Pointer");
}

}  // namespace orb::system::debug::interaction::tools
