/*
 * Checks the affine Matrix (a and d scale, tx and ty translate) for composition order, inversion
 * and gradient boxes, Rectangle containment, intersection and union, and ColorTransform
 * composition and its rounded, clamped per-channel application.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/geom/Rectangle.h"

using namespace stagekit::geom;

namespace {

// Compares all six matrix fields within an absolute tolerance of 1e-12.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-12);
    EXPECT_NEAR(m.b, b, 1e-12);
    EXPECT_NEAR(m.c, c, 1e-12);
    EXPECT_NEAR(m.d, d, 1e-12);
    EXPECT_NEAR(m.tx, tx, 1e-12);
    EXPECT_NEAR(m.ty, ty, 1e-12);
}

// Trace for scale then move: (1, 1) scales to (2, 3) and moves to (12, 23); for move then scale:
// (11, 21) scales to (22, 63).
TEST(Matrix, ConcatAppliesThisMatrixFirstThenTheOther) {
    Matrix scale(2, 0, 0, 3, 0, 0);
    Matrix move(1, 0, 0, 1, 10, 20);
    Matrix m = scale;
    m.concat(move);  // scale, then move
    auto p = m.transformPoint({1, 1});
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 23);
    Matrix n = move;
    n.concat(scale);  // move, then scale
    auto q = n.transformPoint({1, 1});
    EXPECT_DOUBLE_EQ(q.x, 22);
    EXPECT_DOUBLE_EQ(q.y, 63);
}

// Scaling after the held transform also scales its translation: (5, 7) becomes (10, 21), and the
// translate then gives (11, 20).
TEST(Matrix, ScaleTranslateRotateActAfterTheHeldTransform) {
    Matrix m(1, 0, 0, 1, 5, 7);
    m.scale(2, 3);
    expectMatrix(m, 2, 0, 0, 3, 10, 21);
    m.translate(1, -1);
    expectMatrix(m, 2, 0, 0, 3, 11, 20);
    Matrix r;
    r.translate(10, 0);
    r.rotate(M_PI / 2);  // clockwise on screen: +x goes to +y
    auto p = r.transformPoint({0, 0});
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 10, 1e-12);
}

// With determinant zero the test asks only that invert leaves no NaN and that tx becomes -3.
TEST(Matrix, InvertRoundTripsAndSingularMatricesDoNotProduceNaN) {
    Matrix m(2, 1, -1, 3, 4, 5);
    Matrix inv = m;
    inv.invert();
    auto p = inv.transformPoint(m.transformPoint({7, -2}));
    EXPECT_NEAR(p.x, 7, 1e-12);
    EXPECT_NEAR(p.y, -2, 1e-12);
    Matrix s(0, 0, 0, 0, 3, 4);
    s.invert();
    EXPECT_FALSE(std::isnan(s.a));
    EXPECT_EQ(s.tx, -3);
}

TEST(Matrix, GradientBoxFitsTheAxisToTheBox) {
    Matrix m;
    m.createGradientBox(100, 50, 0, 10, 20);
    // The 1638.4-wide axis is scaled by width / 1638.4 and centred on the box: tx = 10 + 100 / 2 =
    // 60 and ty = 20 + 50 / 2 = 45.
    expectMatrix(m, 100 / 1638.4, 0, 0, 50 / 1638.4, 60, 45);
    // The axis ends -819.2 and 819.2 land on the box's left and right edges.
    EXPECT_NEAR(m.transformPoint({-819.2, 0}).x, 10, 1e-9);
    EXPECT_NEAR(m.transformPoint({819.2, 0}).x, 110, 1e-9);
    Matrix v;
    v.createGradientBox(1, 1, M_PI / 2);
    auto top = v.transformPoint({-819.2, 0}), bottom = v.transformPoint({819.2, 0});
    EXPECT_NEAR(top.y, 0, 1e-9);
    EXPECT_NEAR(bottom.y, 1, 1e-9);
}

// Containment excludes the right edge, rectangles that only touch intersect to empty, and an empty
// rectangle adds nothing to a union.
TEST(Rectangle, EdgesIntersectionAndUnion) {
    Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(0, 0));
    EXPECT_FALSE(r.contains(10, 5));
    EXPECT_EQ(r.intersection({5, 5, 10, 10}), Rectangle(5, 5, 5, 5));
    EXPECT_TRUE(r.intersection({10, 0, 5, 5}).isEmpty());
    EXPECT_EQ(r.union_({20, 20, 5, 5}), Rectangle(0, 0, 25, 25));
    EXPECT_EQ(Rectangle().union_(r), r);
}

TEST(ColorTransform, ConcatCombinesParentWithChild) {
    ColorTransform parent(0.5, 1, 1, 0.5, 10, 0, 0, 0);
    ColorTransform child(1, 1, 1, 0.5, 20, 0, 0, 0);
    ColorTransform c = parent;
    c.concat(child);
    // child first, then parent: r' = (r * 1 + 20) * 0.5 + 10
    EXPECT_DOUBLE_EQ(c.redMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(c.redOffset, 20);
    EXPECT_DOUBLE_EQ(c.alphaMultiplier, 0.25);
    // Alpha 255 × 0.25 = 63.75 rounds to 64, and red 0x64 = 100 becomes 100 × 0.5 + 20 = 70.
    EXPECT_EQ(c.apply(0xFF640000), (static_cast<std::uint32_t>(64) << 24) | (70u << 16));
}

TEST(ColorTransform, ApplyClampsAndRounds) {
    ColorTransform ct(2, 0, 1, 1, 0, -255, 255, 0);
    // Red 0xA0 × 2 = 320 clamps to 0xFF, green 0x10 × 0 − 255 clamps to 0, blue 0x20 + 255 clamps
    // to 0xFF, and alpha 0x80 passes through.
    EXPECT_EQ(ct.apply(0x80A01020), 0x80FF00FFu);
    ColorTransform half(0.5, 0.5, 0.5, 1);
    EXPECT_EQ(half.apply(0xFF030303), 0xFF020202u);  // 1.5 rounds to 2
}

}  // namespace
