/*
 * Rotates each of the pairs (a, b), (c, d) and (tx, ty) as a vector, x' = x·cos − y·sin and y' =
 * x·sin + y·cos, so the rotation applies after the existing transform, translation included. The
 * quarter turns are the same with (cos, sin) = (0, 1) or (0, −1), done with swaps and negations.
 * It also registers the six fields with the runtime and defines the draw states' identity matrix.
 */
#include "orb/math/OrbMatrix.h"

#include "orb/OrbDrawStates.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::math {

OrbMatrix& OrbMatrix::rotateByCosSin(double cos, double sin) {
    // The old a has to stay readable until b is computed, hence the temporaries.
    const double a1 = a * cos - b * sin;
    b = a * sin + b * cos;
    a = a1;
    const double c1 = c * cos - d * sin;
    d = c * sin + d * cos;
    c = c1;
    const double tx1 = tx * cos - ty * sin;
    ty = tx * sin + ty * cos;
    tx = tx1;
    return *this;
}

// For example, a translation (tx, ty) = (1, 0) becomes (0, 1).
OrbMatrix& OrbMatrix::rotateBy90() {
    double t = b;
    b = a;
    a = -t;
    t = d;
    d = c;
    c = -t;
    t = ty;
    ty = tx;
    tx = -t;
    return *this;
}

// For example, (tx, ty) = (1, 0) becomes (0, −1).
OrbMatrix& OrbMatrix::rotateByMinus90() {
    double t = b;
    b = -a;
    a = t;
    t = d;
    d = -c;
    c = t;
    t = ty;
    ty = -tx;
    tx = t;
    return *this;
}

namespace {
// Reads a base Matrix field through a member pointer; the cast assumes the object is an OrbMatrix,
// as everything registered below is.
double component(runtime::Object& o, double stagekit::geom::Matrix::*m) {
    return static_cast<OrbMatrix&>(o).*m;
}
void setComponent(runtime::Object& o, double stagekit::geom::Matrix::*m, const runtime::Dynamic& v) {
    static_cast<OrbMatrix&>(o).*m = v.toNumber();
}
// Pairs a getter and a setter for one named field in the runtime type.
#define ORB_MATRIX_FIELD(name)                                                                      \
    custom(                                                                                         \
        #name, [](runtime::Object& o) { return runtime::Dynamic(component(o, &OrbMatrix::name)); }, \
        [](runtime::Object& o, const runtime::Dynamic& v) { setComponent(o, &OrbMatrix::name, v); })
}  // namespace

RUNTIME_REGISTRATION(orb_math_OrbMatrix) {
    runtime::Type::define<OrbMatrix>("orb.math.OrbMatrix")
        .ORB_MATRIX_FIELD(a)
        .ORB_MATRIX_FIELD(b)
        .ORB_MATRIX_FIELD(c)
        .ORB_MATRIX_FIELD(d)
        .ORB_MATRIX_FIELD(tx)
        .ORB_MATRIX_FIELD(ty);
}
#undef ORB_MATRIX_FIELD

}  // namespace orb::math

// The draw states' default matrix: declared with the record, which names the
// matrix without including it, and made here where the matrix is complete.
const orb::math::OrbMatrix& orb::OrbDrawStates::noMatrix() {
    // A function-local static, built on the first call.
    static const math::OrbMatrix identity;
    return identity;
}
