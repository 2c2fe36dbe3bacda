#pragma once
// One registration of one listener with a signal.
#include "orb/util/IOrbDestroyable.h"

namespace orb::util {

template <class Listener>
class OrbSignalHandler : public IOrbDestroyable {
public:
    OrbSignalHandler(Listener listener, bool dispatchOnce)
        : listener(std::move(listener)), dispatchOnce(dispatchOnce) {}
    void destroy() override { listener = nullptr; }

    Listener listener;
    // Removed after its listener has been called once.
    bool dispatchOnce;
};

}  // namespace orb::util
