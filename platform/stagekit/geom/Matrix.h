#pragma once
// A 2D affine transform. A point (x, y) maps to
// (a·x + c·y + tx, b·x + d·y + ty).
#include "runtime/Object.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::geom {

class Matrix : public runtime::Object {
public:
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_ = 0, double ty_ = 0)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    void identity() {
        a = 1;
        b = 0;
        c = 0;
        d = 1;
        tx = 0;
        ty = 0;
    }
    void setTo(double a_, double b_, double c_, double d_, double tx_, double ty_) {
        a = a_;
        b = b_;
        c = c_;
        d = d_;
        tx = tx_;
        ty = ty_;
    }
    void copyFrom(const Matrix& m) { setTo(m.a, m.b, m.c, m.d, m.tx, m.ty); }
    Matrix clone() const { return *this; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    // Each of these is applied after the transform already held.
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy);
    void rotate(double radians);
    // Appends m: the result maps a point first through this matrix, then m.
    void concat(const Matrix& m);
    // The inverse; a matrix that cannot be inverted becomes the mapping of
    // every point to the translation's negation (a = b = c = d = 0).
    void invert();
    double determinant() const { return a * d - b * c; }

    // Sets scale, rotation and translation in one go (scale first).
    void createBox(double sx, double sy, double rotation = 0, double tx = 0, double ty = 0);
    // The box of a gradient fill: the gradient axis, -819.2 to 819.2 in the
    // gradient's own space, is fitted to width × height, turned by rotation.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);

    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Without the translation.
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The bounds of a rectangle's four mapped corners.
    Rectangle transformRect(const Rectangle& r) const;

    bool equals(const Matrix& m) const {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }
    friend bool operator==(const Matrix& x, const Matrix& y) { return x.equals(y); }
    // first then second.
    static Matrix product(const Matrix& first, const Matrix& second) {
        Matrix r = first;
        r.concat(second);
        return r;
    }
};

}  // namespace stagekit::geom
