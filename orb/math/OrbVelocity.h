#pragma once
// One axis of motion integration.
#include <cmath>

namespace orb::math {

class OrbVelocity {
public:
    // The new velocity after elapsed seconds: acceleration when it is not 0,
    // else drag towards 0 (never past it); then clamped to [-max, max] unless
    // max is 0. NaN counts as not 0.
    static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                  double elapsed) {
        if (acceleration != 0) {
            velocity += acceleration * elapsed;
        } else if (drag != 0) {
            const double d = drag * elapsed;
            if (velocity - d > 0) {
                velocity -= d;
            } else if (velocity + d < 0) {
                velocity += d;
            } else {
                velocity = 0;
            }
        }
        // A velocity within [-max, max] is one the clamp leaves as it is,
        // whatever the rule's other cases say (|v| <= max holds for no NaN
        // and no negative max), so only the others go through it.
        if (!(std::fabs(velocity) <= max)) velocity = clamp(velocity, max);
        return velocity;
    }

private:
    static double clamp(double velocity, double max) {
        if (velocity != 0 && max != 0) {
            if (velocity > max) {
                velocity = max;
            } else if (velocity < -max) {
                velocity = -max;
            }
        }
        return velocity;
    }
};

}  // namespace orb::math
