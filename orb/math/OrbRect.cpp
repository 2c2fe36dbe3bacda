/*
 * Implements the pooled rectangle: get and weak take a rectangle from one shared pool and set its
 * fields, put returns it at most once, and intersection and getRotatedBounds write their answers
 * into a caller's rectangle or a fresh pooled one. intersection's rect and getRotatedBounds's
 * origin are released with putWeak before returning, so a caller can pass OrbRect::weak or
 * OrbPoint::weak inline. rotatedBounds does the arithmetic on plain numbers, and getRotatedBounds
 * only wraps it.
 */
#include "orb/math/OrbRect.h"

#include <cmath>
#include <numbers>

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::math {

// Resets the pool flags as well, so a freshly built rectangle counts as in use and not weak.
void OrbRect::construct(double x_, double y_, double width_, double height_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    _weak = false;
    _inPool = false;
}

util::OrbPool<OrbRect>& OrbRect::_pool() {
    // Allocated once and never deleted, so the pool is never destroyed while the program runs.
    static auto* p = new util::OrbPool<OrbRect>();
    return *p;
}

std::shared_ptr<OrbRect> OrbRect::get(double x, double y, double width, double height) {
    auto r = _pool().get();
    r->set(x, y, width, height);
    // Cleared here because a recycled rectangle comes back from put with _inPool set.
    r->_inPool = false;
    return r;
}

std::shared_ptr<OrbRect> OrbRect::weak(double x, double y, double width, double height) {
    auto r = get(x, y, width, height);
    r->_weak = true;
    return r;
}

std::shared_ptr<OrbRect> OrbRect::set(double x_, double y_, double width_, double height_) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    return shared_from_this();
}

void OrbRect::put() {
    // A second put of the same rectangle is ignored, so it never enters the pool twice.
    if (_inPool) return;
    _weak = false;
    _inPool = true;
    if (_inBlock) return;
    _pool().putUnsafe(shared_from_this());
}

std::shared_ptr<OrbRect> OrbRect::intersection(const std::shared_ptr<OrbRect>& rect,
                                               std::shared_ptr<OrbRect> result) {
    if (!result) result = get(0, 0, 0, 0);
    // x0 is the larger left edge and x1 the smaller right edge; e.g. this (0,0,10,10) and rect
    // (5,5,10,10) give x 5..10 and y 5..10, so result is (5,5,5,5).
    const double x0 = rect->x > x ? rect->x : x;
    const double x1 = get_right() > rect->get_right() ? rect->get_right() : get_right();
    // Written as !(x0 < x1) so equal edges and NaN coordinates both count as no overlap.
    if (!(x0 < x1)) {
        rect->putWeak();
        return result;
    }
    const double y0 = rect->y > y ? rect->y : y;
    const double y1 = get_bottom() > rect->get_bottom() ? rect->get_bottom() : get_bottom();
    if (!(y0 < y1)) {
        rect->putWeak();
        return result;
    }
    rect->putWeak();
    result->set(x0, y0, x1 - x0, y1 - y0);
    return result;
}

std::shared_ptr<OrbRect> OrbRect::getRotatedBounds(double degrees, std::shared_ptr<OrbPoint> origin,
                                                   std::shared_ptr<OrbRect> newRect) {
    if (!origin) origin = OrbPoint::weak(0, 0);
    if (!newRect) newRect = get(0, 0, 0, 0);
    // Read this rectangle before writing newRect, which may be this rectangle.
    const Bounds b = rotatedBounds(x, y, width, height, degrees, origin->x, origin->y);
    newRect->x = b.x;
    newRect->y = b.y;
    newRect->width = b.width;
    newRect->height = b.height;
    origin->putWeak();
    return newRect;
}

OrbRect::Bounds OrbRect::rotatedBounds(double x, double y, double width, double height, double degrees,
                                       double originX, double originY) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below; an exact multiple of 360
    // returns the input unchanged.
    degrees = std::fmod(degrees, 360.0);
    if (degrees == 0) return {x, y, width, height};
    if (degrees < 0) degrees += 360;
    const double rad = (std::numbers::pi / 180) * degrees;
    const double cos = std::cos(rad);
    const double sin = std::sin(rad);
    const double left = -originX;
    const double top = -originY;
    const double right = width - originX;
    const double bottom = height - originY;
    const double ox = x + originX;
    const double oy = y + originY;
    double nx, ny;
    // Each quarter picks the corners whose rotated x and y are least. Example: 10×20 at (0,0),
    // origin (0,0), 90 degrees: cos 0, sin 1, so nx = -20, ny = 0, and the bounds are (-20, 0, 20,
    // 10).
    if (degrees < 90) {
        nx = ox + cos * left - sin * bottom;
        ny = oy + sin * left + cos * top;
    } else if (degrees < 180) {
        nx = ox + cos * right - sin * bottom;
        ny = oy + sin * left + cos * bottom;
    } else if (degrees < 270) {
        nx = ox + cos * right - sin * top;
        ny = oy + sin * right + cos * bottom;
    } else {
        nx = ox + cos * left - sin * top;
        ny = oy + sin * right + cos * top;
    }
    // Absolute values keep the width and height non-negative in every quadrant.
    return {nx, ny, std::fabs(height * sin) + std::fabs(width * cos),
            std::fabs(height * cos) + std::fabs(width * sin)};
}

RUNTIME_REGISTRATION(orb_math_OrbRect) {
    // Exposes the four coordinates to the runtime type system by name; the pool flags stay
    // unregistered.
    runtime::Type::define<OrbRect>("orb.math.OrbRect")
        .field("x", &OrbRect::x)
        .field("y", &OrbRect::y)
        .field("width", &OrbRect::width)
        .field("height", &OrbRect::height);
}

}  // namespace orb::math
