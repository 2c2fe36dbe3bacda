/*
 * Implements the point operations that need a length or trigonometry.
 */
#include "stagekit/geom/Point.h"

namespace stagekit::geom {

void Point::normalize(double thickness) {
    double len = get_length();
    // A zero vector has no direction, so it is left unchanged instead of being divided by zero.
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

double Point::distance(const Point& a, const Point& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Example: f = 0.25 with a = (0, 0) and b = (8, 0) gives (6, 0), a quarter of the way from b
// toward a.
Point Point::interpolate(const Point& a, const Point& b, double f) {
    // f = 1 gives a, f = 0 gives b.
    return {b.x + f * (a.x - b.x), b.y + f * (a.y - b.y)};
}

Point Point::polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }

}  // namespace stagekit::geom
