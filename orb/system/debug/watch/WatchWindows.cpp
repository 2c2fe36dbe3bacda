// The class names of the watch and tracker windows.
#include "orb/system/debug/watch/Tracker.h"
#include "orb/system/debug/watch/Watch.h"
#include "runtime/Type.h"

namespace orb::system::debug::watch {
namespace {
const auto watchReg = runtime::Type::define<Watch>("orb.system.debug.watch.Watch");
const auto trackerReg = runtime::Type::define<Tracker>("orb.system.debug.watch.Tracker");
}  // namespace
}  // namespace orb::system::debug::watch
