/*
 * Implements the rectangle tests and combinations. Each treats a rectangle whose width or height
 * is zero or less as empty.
 */
#include "stagekit/geom/Rectangle.h"

#include <algorithm>

namespace stagekit::geom {

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty rectangle is never contained, even when its corner lies inside.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
}

bool Rectangle::intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }

Rectangle Rectangle::intersection(const Rectangle& r) const {
    double l = std::max(x, r.x), t = std::max(y, r.y);
    double rr = std::min(x + width, r.x + r.width), b = std::min(y + height, r.y + r.height);
    // The negated tests also send NaN edges to the empty result. Touching edges, like 0..10 and
    // 10..20, give rr = l = 10 and so count as no overlap.
    if (!(rr > l) || !(b > t)) return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::union_(const Rectangle& r) const {
    if (isEmpty()) return r;
    if (r.isEmpty()) return *this;
    double l = std::min(x, r.x), t = std::min(y, r.y);
    double rr = std::max(x + width, r.x + r.width), b = std::max(y + height, r.y + r.height);
    return {l, t, rr - l, b - t};
}

}  // namespace stagekit::geom
