/*
 * Sets up the move tool when the window adds it (starting cursor position, name, shortcut, button
 * and cursor) and registers the type by name.
 */
#include "orb/system/debug/interaction/tools/Mover.h"

#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug::interaction::tools {

std::shared_ptr<Tool> Mover::init(Interaction* brain) {
    Tool::init(brain);
    const auto& at = brain->orbPointer;
    _lastCursorPosition = math::OrbPoint::make(at ? at->x : 0, at ? at->y : 0);
    _name = "Mover";
    _shortcut = "Shift";
    // Name and shortcut are set first because setButton builds the tooltip "Mover (Shift)" from
    // them.
    setButton(runtime::Type::of<GraphicMoverTool>());
    setCursor(GraphicMoverTool::make(0, 0));
    return self();
}

RUNTIME_REGISTRATION(orb_system_debug_interaction_tools_Mover) {
    runtime::Type::define<Mover>("orb.system.debug.interaction.tools.Mover");
}

}  // namespace orb::system::debug::interaction::tools
