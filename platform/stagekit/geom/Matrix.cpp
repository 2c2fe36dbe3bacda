/*
 * Implements the matrix operations that do more than assign fields. Each one computes all new
 * values into locals and then writes them with setTo, because the formulas read fields that would
 * otherwise already be overwritten.
 */
#include "stagekit/geom/Matrix.h"

#include <algorithm>
#include <cmath>

namespace stagekit::geom {

void Matrix::scale(double sx, double sy) {
    // Scaling after the current transform multiplies the x row (a, c, tx) by sx and the y row (b,
    // d, ty) by sy. scale(2, 3) on a pure translation of (5, 5) gives tx 10 and ty 15.
    a *= sx;
    c *= sx;
    tx *= sx;
    b *= sy;
    d *= sy;
    ty *= sy;
}

void Matrix::rotate(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    // Rotation after the current transform turns each column, including the translation, by the
    // angle.
    double a1 = a * cs - b * sn, b1 = a * sn + b * cs;
    double c1 = c * cs - d * sn, d1 = c * sn + d * cs;
    double tx1 = tx * cs - ty * sn, ty1 = tx * sn + ty * cs;
    setTo(a1, b1, c1, d1, tx1, ty1);
}

void Matrix::concat(const Matrix& m) {
    double a1 = a * m.a + b * m.c;
    double b1 = a * m.b + b * m.d;
    double c1 = c * m.a + d * m.c;
    double d1 = c * m.b + d * m.d;
    double tx1 = tx * m.a + ty * m.c + m.tx;
    double ty1 = tx * m.b + ty * m.d + m.ty;
    setTo(a1, b1, c1, d1, tx1, ty1);
}

void Matrix::invert() {
    double det = determinant();
    // A zero or non-finite determinant takes the degenerate path instead of dividing by it.
    if (det == 0 || !std::isfinite(det)) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return;
    }
    double a1 = d / det, b1 = -b / det, c1 = -c / det, d1 = a / det;
    // The new translation is the inverse linear part applied to the old translation, negated. For
    // a pure translation of (10, 20) this gives (-10, -20).
    double tx1 = -(a1 * tx + c1 * ty);
    double ty1 = -(b1 * tx + d1 * ty);
    setTo(a1, b1, c1, d1, tx1, ty1);
}

void Matrix::createBox(double sx, double sy, double rotation, double tx_, double ty_) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(cs * sx, sn * sy, -sn * sx, cs * sy, tx_, ty_);
}

void Matrix::createGradientBox(double width, double height, double rotation, double tx_, double ty_) {
    double cs = std::cos(rotation), sn = std::sin(rotation);
    // 1638.4 is the full axis length, 2 × 819.2, so a width of 1638.4 gives a scale of 1. The
    // translation moves the axis centre to the centre of the box.
    setTo(cs * width / 1638.4, sn * height / 1638.4, -sn * width / 1638.4, cs * height / 1638.4,
          width / 2 + tx_, height / 2 + ty_);
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    // All four corners are mapped, because a rotation or skew can move any of them to the extreme
    // position.
    Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.x + r.width, r.y}),
                  transformPoint({r.x, r.y + r.height}), transformPoint({r.x + r.width, r.y + r.height})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rr = std::max(rr, q.x);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace stagekit::geom
