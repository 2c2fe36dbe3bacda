#pragma once
// A position or a displacement in two dimensions.
#include <cmath>

#include "runtime/Object.h"

namespace stagekit::geom {

class Point : public runtime::Object {
public:
    double x = 0;
    double y = 0;

    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}

    double get_length() const { return std::sqrt(x * x + y * y); }
    void setTo(double nx, double ny) {
        x = nx;
        y = ny;
    }
    void copyFrom(const Point& p) {
        x = p.x;
        y = p.y;
    }
    Point add(const Point& p) const { return {x + p.x, y + p.y}; }
    Point subtract(const Point& p) const { return {x - p.x, y - p.y}; }
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    // Scales the vector to the given length (a zero vector stays zero).
    void normalize(double thickness);
    static double distance(const Point& a, const Point& b);
    static Point interpolate(const Point& a, const Point& b, double f);
    static Point polar(double len, double angle);

    friend bool operator==(const Point& a, const Point& b) { return a.equals(b); }
};

}  // namespace stagekit::geom
