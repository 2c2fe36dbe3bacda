#pragma once
// Settings of the debugging overlay.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/OrbSignal0.h"

namespace orb::system::frontEnds {

class DebuggerFrontEnd {
    ORB_CLASS(DebuggerFrontEnd, void)

    void construct() { visibilityChanged = util::OrbSignal0::make(); }

    // Decimals kept when debug strings show a number.
    int precision = 3;
    std::shared_ptr<util::OrbSignal0> visibilityChanged;
    bool visible = false;
};

}  // namespace orb::system::frontEnds
