/*
 * Checks the engine's decimal rounding, its inclusive point-in-rectangle test and its one-step
 * velocity update against fixed cases. It then runs the velocity update against the step-by-step
 * rule in VelocityRule.h over every combination of edge values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "orb/math/OrbMath.h"
#include "orb/math/OrbVelocity.h"
#include "tests/orb/math/VelocityRule.h"

using orb::math::OrbMath;
using orb::math::OrbVelocity;

// Halves round toward positive infinity (2.5 gives 3, -2.5 gives -2). A negative precision still
// gives a whole number here: 7.7 gives 8, not 10.
TEST(OrbMath, RoundDecimal) {
    struct Case {
        double v;
        int p;
        double want;
    } cases[] = {{3.14159, 2, 3.14},  {2.5, 0, 3},        {-2.5, 0, -2},
                 {1.23456, 3, 1.235}, {1.2344, 3, 1.234}, {7.7, -1, 8}};
    for (auto c : cases) EXPECT_DOUBLE_EQ(OrbMath::roundDecimal(c.v, c.p), c.want) << c.v << " " << c.p;
}

TEST(OrbMath, PointInCoordinatesIncludesEdges) {
    // The far corner (10, 5) and the origin both count as inside. One unit past either edge counts
    // as outside.
    EXPECT_TRUE(OrbMath::pointInCoordinates(10, 5, 0, 0, 10, 5));
    EXPECT_TRUE(OrbMath::pointInCoordinates(0, 0, 0, 0, 10, 5));
    EXPECT_FALSE(OrbMath::pointInCoordinates(11, 5, 0, 0, 10, 5));
    EXPECT_FALSE(OrbMath::pointInCoordinates(10, 6, 0, 0, 10, 5));
}

// Drag pulls the velocity toward zero and stops at zero rather than crossing it: 100 with drag 300
// gives 0. Acceleration wins over drag: 100 + 50 = 150, clamped to max 120. A max of 0 means no
// clamp. Elapsed time scales acceleration: 100 * 0.5 = 50.
TEST(OrbVelocity, ComputeVelocity) {
    struct Case {
        double v, a, d, max, e, want;
    } cases[] = {
        {100, 0, 30, 0, 1, 70},       {100, 0, 300, 0, 1, 0},     {-100, 0, 300, 0, 1, 0},
        {100, 50, 1000, 120, 1, 120}, {-500, 0, 0, 200, 1, -200}, {-100, 0, 30, 0, 1, -70},
        {0, 100, 0, 10000, 0.5, 50},  {30, 0, 100, 0, 1, 0},
    };
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(OrbVelocity::computeVelocity(c.v, c.a, c.d, c.max, c.e), c.want)
            << c.v << " " << c.a;
    // NaN acceleration counts as not 0: it wins over drag.
    EXPECT_TRUE(std::isnan(OrbVelocity::computeVelocity(10, NAN, 5, 0, 1)));
}

// The engine's velocity step gives the rule's result, to the bit, for every
// combination of edge values (the clamp is skipped where it cannot act).
TEST(OrbVelocity, ComputeVelocityMatchesTheRuleOverEdgeValues) {
    // Twelve edge values over five arguments make 12^5 = 248832 calls.
    const auto values = orbtest::motionEdgeValues();
    int mismatches = 0;
    for (double v : values)
        for (double a : values)
            for (double d : values)
                for (double max : values)
                    for (double e : values) {
                        const double got = OrbVelocity::computeVelocity(v, a, d, max, e);
                        const double want = orbtest::velocityRule(v, a, d, max, e);
                        // sameNumber tells +0 from -0 but lets any NaN match any NaN.
                        if (orbtest::sameNumber(got, want)) continue;
                        // Only the first ten mismatches are printed, so a broken rule does not
                        // flood the output. The count still covers them all.
                        if (++mismatches <= 10)
                            ADD_FAILURE() << "v " << v << " a " << a << " drag " << d << " max " << max
                                          << " elapsed " << e << ": " << got << ", want " << want;
                    }
    EXPECT_EQ(mismatches, 0);
}
