#pragma once
// The engine's 2D affine matrix: (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty).
// Adds rotation by a cosine/sine pair and by quarter turns.
#include <memory>

#include "runtime/Object.h"

namespace orb::math {

class OrbMatrix : public runtime::Object {
public:
    OrbMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
    static std::shared_ptr<OrbMatrix> create(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0,
                                             double ty = 0) {
        return std::make_shared<OrbMatrix>(a, b, c, d, tx, ty);
    }

    void identity();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    // Appends other after this matrix's own transform.
    void concat(const OrbMatrix& other);
    void copyFrom(const OrbMatrix& other);

    OrbMatrix& rotateByCosSin(double cos, double sin);
    // A quarter turn towards positive angles (clockwise on screen).
    OrbMatrix& rotateBy90();
    OrbMatrix& rotateByMinus90();

    double a, b, c, d, tx, ty;
};

}  // namespace orb::math
