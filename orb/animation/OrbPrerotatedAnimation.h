#pragma once
// The animation of a sprite whose graphic holds it in a series of baked
// rotations: it shows the frame whose rotation is nearest to the angle given.
#include <string>

#include "orb/animation/OrbBaseAnimation.h"

namespace orb::animation {

class OrbPrerotatedAnimation : public OrbBaseAnimation {
    ORB_CLASS(OrbPrerotatedAnimation, OrbBaseAnimation)

    static constexpr const char* PREROTATED = "prerotated_animation";

    // baked: the rotation step between two baked frames, in degrees.
    void construct(OrbAnimationController* parent = nullptr, double baked = 0);

    // Picks the frame for the angle (degrees). A NaN angle raises "angle must
    // not be NaN"; with no rotations the frame choice raises "Mod by 0
    // Error.". Nothing changes in either case.
    double set_angle(double value);
    // Always passes the index on to the controller.
    int set_curIndex(int value) override;

    int rotations = 0;
    double baked = 0;
    double angle = 0;
};

}  // namespace orb::animation
