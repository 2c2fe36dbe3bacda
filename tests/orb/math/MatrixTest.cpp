/*
 * Checks OrbMatrix's quarter-turn and cos/sin rotations, its composition of scale, translate and
 * concat, and copyFrom and identity. All six fields are compared to within 1e-12 by expectNear.
 */
#include <gtest/gtest.h>

#include "orb/math/OrbMatrix.h"

using orb::math::OrbMatrix;

namespace {
void expectNear(const OrbMatrix& m, const OrbMatrix& w) {
    EXPECT_NEAR(m.a, w.a, 1e-12);
    EXPECT_NEAR(m.b, w.b, 1e-12);
    EXPECT_NEAR(m.c, w.c, 1e-12);
    EXPECT_NEAR(m.d, w.d, 1e-12);
    EXPECT_NEAR(m.tx, w.tx, 1e-12);
    EXPECT_NEAR(m.ty, w.ty, 1e-12);
}
}  // namespace

TEST(OrbMatrix, QuarterTurns) {
    OrbMatrix m(1, 2, 3, 4, 5, 6);
    m.rotateBy90();
    // A quarter turn maps each (x, y) column pair to (-y, x), so (1, 2) becomes (-2, 1) and the
    // translation (5, 6) becomes (-6, 5).
    expectNear(m, OrbMatrix(-2, 1, -4, 3, -6, 5));
    m.rotateByMinus90();
    expectNear(m, OrbMatrix(1, 2, 3, 4, 5, 6));

    OrbMatrix twice(1, 2, 3, 4, 5, 6), half(1, 2, 3, 4, 5, 6);
    twice.rotateBy90().rotateBy90();
    // cos -1 and sin 0 is a half turn, so it must equal two quarter turns.
    half.rotateByCosSin(-1, 0);
    expectNear(twice, half);
}

TEST(OrbMatrix, ScaleTranslateConcat) {
    OrbMatrix m;
    m.scale(2, 3);
    m.translate(10, 20);
    OrbMatrix n;
    n.translate(1, 1);
    m.concat(n);
    // (1, 1) -> scale (2, 3) -> +(10, 20) -> +(1, 1)
    EXPECT_DOUBLE_EQ(m.a * 1 + m.c * 1 + m.tx, 13);
    EXPECT_DOUBLE_EQ(m.b * 1 + m.d * 1 + m.ty, 24);
    OrbMatrix copy;
    copy.copyFrom(m);
    expectNear(copy, m);
    copy.identity();
    expectNear(copy, OrbMatrix());
}
