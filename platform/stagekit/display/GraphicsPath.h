#pragma once
// The outlines of a vector drawing as path elements (moves, lines, cubic
// curves, closes), built the same way for painting and for hit testing, and
// flattened to polygons by one routine.
#include <vector>

#include "stagekit/geom/Point.h"

namespace stagekit::display::path {

struct Op {
    enum Kind { Move, Line, Curve, Close } kind;
    double p[6];
};

void appendRect(std::vector<Op>& ops, double x, double y, double w, double h);
// Corners rounded by ellipses of ew × eh (no rounding when either is 0).
void appendRoundRect(std::vector<Op>& ops, double x, double y, double w, double h, double ew, double eh);
void appendEllipse(std::vector<Op>& ops, double cx, double cy, double rx, double ry);
// A quadratic curve from (x0, y0) as the equivalent cubic.
Op quadratic(double x0, double y0, double cx, double cy, double ax, double ay);

// One polygon per subpath; curves become `segments` straight pieces.
std::vector<std::vector<geom::Point>> flatten(const std::vector<Op>& ops, int segments = 16);

// Even-odd rule over all polygons.
bool contains(const std::vector<std::vector<geom::Point>>& polygons, double x, double y);

}  // namespace stagekit::display::path
