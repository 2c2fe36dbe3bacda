#pragma once
// An axis-aligned rectangle: top-left corner and size.
#include "runtime/Object.h"
#include "stagekit/geom/Point.h"

namespace stagekit::geom {

class Rectangle : public runtime::Object {
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}

    double get_left() const { return x; }
    double get_top() const { return y; }
    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }
    Point get_topLeft() const { return {x, y}; }
    Point get_bottomRight() const { return {x + width, y + height}; }
    Point get_size() const { return {width, height}; }

    void setTo(double nx, double ny, double w, double h) {
        x = nx;
        y = ny;
        width = w;
        height = h;
    }
    void copyFrom(const Rectangle& r) { *this = r; }
    Rectangle clone() const { return *this; }
    void setEmpty() { x = y = width = height = 0; }
    // True when the width or the height is zero or less.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Left and top edges inside, right and bottom outside.
    bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    // The common part (an empty rectangle at 0, 0 when they do not overlap).
    Rectangle intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty one does not count.
    Rectangle union_(const Rectangle& r) const;
    void offset(double dx, double dy) {
        x += dx;
        y += dy;
    }
    void inflate(double dx, double dy) {
        x -= dx;
        width += 2 * dx;
        y -= dy;
        height += 2 * dy;
    }
    bool equals(const Rectangle& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    friend bool operator==(const Rectangle& a, const Rectangle& b) { return a.equals(b); }
};

}  // namespace stagekit::geom
