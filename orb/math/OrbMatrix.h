#pragma once
// The engine's 2D affine matrix: the display layer's Matrix, (x, y) mapping
// to (a·x + c·y + tx, b·x + d·y + ty), with rotation by a cosine/sine pair and
// by quarter turns.
#include <memory>

#include "orb/OrbClass.h"
#include "stagekit/geom/Matrix.h"

namespace orb::math {

class OrbMatrix : public stagekit::geom::Matrix {
    ORB_CLASS(OrbMatrix, stagekit::geom::Matrix)

    // A value type as well: OrbMatrix(a, b, c, d, tx, ty) on the stack, or
    // OrbMatrix::make(...) where it is shared.
    OrbMatrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : Matrix(a, b, c, d, tx, ty) {}
    void construct(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0) {
        setTo(a, b, c, d, tx, ty);
    }

    OrbMatrix& rotateByCosSin(double cos, double sin);
    // A quarter turn towards positive angles (clockwise on screen).
    OrbMatrix& rotateBy90();
    OrbMatrix& rotateByMinus90();
};

}  // namespace orb::math
