#pragma once
// Easing functions: each maps a tween's linear progress in [0, 1] to the
// progress it shows.
namespace orb::tweens {

class OrbEase {
public:
    OrbEase() = delete;

    // Starts fast and slows to a stop: -t * (t - 2).
    static double quadOut(double t) { return -t * (t - 2); }
};

}  // namespace orb::tweens
