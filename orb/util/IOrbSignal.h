#pragma once
// Marker interface of signals.
#include "orb/util/IOrbDestroyable.h"

namespace orb::util {

class IOrbSignal : public IOrbDestroyable {};

}  // namespace orb::util
