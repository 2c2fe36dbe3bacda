/*
 * Point storage and the pool protocol. get takes a point from one process-wide pool and clears its
 * in-pool mark, and weak also marks it weak. put returns a point once; _inPool makes any repeated
 * put do nothing. Reading operations call putWeak on their argument only after its last read.
 */
#include "orb/math/OrbBasePoint.h"

#include <cmath>
#include <vector>

#include "orb/util/OrbStringUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::math {

void OrbBasePoint::construct(double x_, double y_) {
    x = 0;
    y = 0;
    _weak = false;
    _inPool = false;
    // setXY is virtual, so a subclass's override runs here as well.
    setXY(x_, y_);
}

util::OrbPool<OrbBasePoint>& OrbBasePoint::pool() {
    // Allocated and never freed, so the pool outlives every point returned during shutdown.
    static auto* p = new util::OrbPool<OrbBasePoint>();
    return *p;
}

std::shared_ptr<OrbBasePoint> OrbBasePoint::get(double x, double y) {
    auto p = pool().get();
    p->setXY(x, y);
    // Clears the mark that put set when the point went back.
    p->_inPool = false;
    return p;
}

std::shared_ptr<OrbBasePoint> OrbBasePoint::weak(double x, double y) {
    auto p = get(x, y);
    p->_weak = true;
    return p;
}

std::shared_ptr<OrbBasePoint> OrbBasePoint::set(double x_, double y_) {
    setXY(x_, y_);
    return shared_from_this();
}

void OrbBasePoint::put() {
    if (_inPool) return;
    _weak = false;
    _inPool = true;
    // A block part is only marked as returned and is never handed to the pool.
    if (_inBlock) return;
    pool().putUnsafe(shared_from_this());
}

std::shared_ptr<OrbBasePoint> OrbBasePoint::copyFrom(const std::shared_ptr<OrbBasePoint>& other) {
    setXY(other->x, other->y);
    other->putWeak();
    // Called after other's last read, since a weak other may be reused as soon as it is pooled.
    return shared_from_this();
}

std::shared_ptr<OrbBasePoint> OrbBasePoint::addPoint(const std::shared_ptr<OrbBasePoint>& other) {
    setXY(x + other->x, y + other->y);
    other->putWeak();
    return shared_from_this();
}

double OrbBasePoint::distanceTo(const std::shared_ptr<OrbBasePoint>& other) {
    const double dx = x - other->x;
    const double dy = y - other->y;
    other->putWeak();
    // dx and dy are taken before other is released.
    return std::sqrt(dx * dx + dy * dy);
}

// Measured from the positive x axis, within [-π, π]; for example, (0, 1) gives π/2.
double OrbBasePoint::get_radians() const { return std::atan2(y, x); }

std::string OrbBasePoint::toString() const {
    return util::OrbStringUtil::getDebugString(
        {util::LabelValuePair::weak("x", x), util::LabelValuePair::weak("y", y)});
}

// x and y are written through their virtual setters, so dynamic writes reach subclass overrides.
RUNTIME_REGISTRATION(orb_math_OrbBasePoint) {
    runtime::Type::define<OrbBasePoint>("orb.math.OrbBasePoint")
        .property("x", &OrbBasePoint::x, &OrbBasePoint::set_x)
        .property("y", &OrbBasePoint::y, &OrbBasePoint::set_y);
}

}  // namespace orb::math
