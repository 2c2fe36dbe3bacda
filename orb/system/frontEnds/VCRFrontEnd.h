#pragma once
// Frame-stepping control read by the frame loop: while paused, a frame runs
// only when a step is requested (or a state switch is pending).
namespace orb::system::frontEnds {

class VCRFrontEnd {
public:
    bool paused = false;
    bool stepRequested = false;
};

}  // namespace orb::system::frontEnds
