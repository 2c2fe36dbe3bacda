// The class names of the watch and tracker windows.
#include "orb/system/debug/watch/Tracker.h"
#include "orb/system/debug/watch/Watch.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::system::debug::watch {

RUNTIME_REGISTRATION(orb_system_debug_watch_WatchWindows) {
    runtime::Type::define<Watch>("orb.system.debug.watch.Watch");
    runtime::Type::define<Tracker>("orb.system.debug.watch.Tracker");
}
}  // namespace orb::system::debug::watch
