#pragma once
// Work that the main loop runs once per frame, before the window's client
// runs its frame: the sound system polls its voices here (so completions are
// raised on the main thread), and other back ends that need a regular tick
// register the same way. Hooks run in the order they were added.
#include "runtime/Func.h"

namespace hostkit::app::FrameHooks {

using Hook = runtime::Func<void()>;

void add(const Hook& hook);
// Removes a hook equal to this one (a no-op when absent).
void remove(const Hook& hook);
// Runs every hook once; a hook may add or remove hooks while this runs.
void runAll();

}  // namespace hostkit::app::FrameHooks
