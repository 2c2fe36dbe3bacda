#pragma once
// Frame-stepping control read by the frame loop: while paused, a frame runs
// only when a step is requested (or a state switch is pending).
#include "orb/OrbClass.h"

namespace orb::system::frontEnds {

class VCRFrontEnd {
    ORB_CLASS(VCRFrontEnd, void)

    void construct() {}
    bool paused = false;
    bool stepRequested = false;
};

}  // namespace orb::system::frontEnds
