#include "orb/math/OrbMatrix.h"

#include <cmath>

#include "runtime/Type.h"

namespace orb::math {

void OrbMatrix::identity() {
    a = 1;
    b = 0;
    c = 0;
    d = 1;
    tx = 0;
    ty = 0;
}

void OrbMatrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

void OrbMatrix::scale(double sx, double sy) {
    a *= sx;
    b *= sy;
    c *= sx;
    d *= sy;
    tx *= sx;
    ty *= sy;
}

void OrbMatrix::rotate(double radians) { rotateByCosSin(std::cos(radians), std::sin(radians)); }

void OrbMatrix::concat(const OrbMatrix& m) {
    const double na = a * m.a + b * m.c;
    const double nb = a * m.b + b * m.d;
    const double nc = c * m.a + d * m.c;
    const double nd = c * m.b + d * m.d;
    const double ntx = tx * m.a + ty * m.c + m.tx;
    const double nty = tx * m.b + ty * m.d + m.ty;
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

void OrbMatrix::copyFrom(const OrbMatrix& m) {
    a = m.a;
    b = m.b;
    c = m.c;
    d = m.d;
    tx = m.tx;
    ty = m.ty;
}

OrbMatrix& OrbMatrix::rotateByCosSin(double cos, double sin) {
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
const auto reg = runtime::Type::define<OrbMatrix>("orb.math.OrbMatrix")
                     .factory([] { return OrbMatrix::create(); })
                     .field("a", &OrbMatrix::a)
                     .field("b", &OrbMatrix::b)
                     .field("c", &OrbMatrix::c)
                     .field("d", &OrbMatrix::d)
                     .field("tx", &OrbMatrix::tx)
                     .field("ty", &OrbMatrix::ty);
}

}  // namespace orb::math
