/*
 * Decides whether a display object belongs to the debugger overlay by walking its parent chain,
 * and registers OrbDebugger with the runtime type system.
 */
#include "orb/system/debug/OrbDebugger.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug {

bool OrbDebugger::contains(const stagekit::display::DisplayObject* object) {
    for (auto* o = object; o; o = o->get_parent())
        if (dynamic_cast<const OrbDebugger*>(o)) return true;
    return false;
}

RUNTIME_REGISTRATION(orb_system_debug_OrbDebugger) {
    runtime::Type::define<OrbDebugger>("orb.system.debug.OrbDebugger");
}

}  // namespace orb::system::debug
