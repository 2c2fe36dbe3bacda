#pragma once
// Settings of the debugging overlay.
#include <memory>

#include "orb/util/OrbSignal0.h"

namespace orb::system::frontEnds {

class DebuggerFrontEnd {
public:
    DebuggerFrontEnd() : visibilityChanged(util::OrbSignal0::create()) {}

    // Decimals kept when debug strings show a number.
    int precision = 3;
    std::shared_ptr<util::OrbSignal0> visibilityChanged;
    bool visible = false;
};

}  // namespace orb::system::frontEnds
