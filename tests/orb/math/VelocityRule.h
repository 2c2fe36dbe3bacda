#pragma once
// The motion rule as its definition words it, written out step by step with
// no shortcut, and the edge values it is checked over: the engine's motion
// code may take shorter ways, and these tests hold it to the same results.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace orbtest {

// The new velocity after elapsed seconds, case by case as defined.
inline double velocityRule(double velocity, double acceleration, double drag, double max, double elapsed) {
    if (acceleration != 0) {
        velocity = velocity + acceleration * elapsed;
    } else if (drag != 0) {
        const double d = drag * elapsed;
        if (velocity - d > 0)
            velocity = velocity - d;
        else if (velocity + d < 0)
            velocity = velocity + d;
        else
            velocity = 0;
    }
    if (velocity != 0 && max != 0) {
        if (velocity > max)
            velocity = max;
        else if (velocity < -max)
            velocity = -max;
    }
    return velocity;
}

// Values where the rule's cases meet or break: both zeros, tiny and huge
// numbers of both signs, the infinities and NaN.
inline std::vector<double> motionEdgeValues() {
    const double inf = std::numeric_limits<double>::infinity();
    return {0.0, -0.0, std::numeric_limits<double>::denorm_min(), -2.5, 1, 3, 10000, -1e308, 1e308,
            inf, -inf, std::numeric_limits<double>::quiet_NaN()};
}

// The same number: equal bits (so +0 and -0 differ), any NaN matching any
// NaN, since a NaN's sign and payload depend on how the compiler ordered
// the operands of the operation that made it.
inline bool sameNumber(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace orbtest
