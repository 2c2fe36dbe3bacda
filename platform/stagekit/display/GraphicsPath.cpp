/*
 * Builds path element lists for rectangles, rounded rectangles and ellipses, turns quadratic
 * curves into cubics, flattens element lists into polygons and tests points against those polygons
 * with the even-odd rule. Shapes are appended as Move…Close subpaths into the caller's vector.
 * flatten walks that vector with a pen position, so each Curve starts where the previous element
 * ended. contains reads what flatten returns.
 */
#include "stagekit/display/GraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace stagekit::display::path {

namespace {
// The control distance of a cubic quarter circle.
constexpr double kArc = 0.5522847498307936;
}  // namespace

void appendRect(std::vector<Op>& ops, double x, double y, double w, double h) {
    // With positive w and h the corners run top-left, top-right, bottom-right, bottom-left;
    // negative sizes reverse the order, which the even-odd rule does not mind.
    ops.push_back({Op::Move, {x, y}});
    ops.push_back({Op::Line, {x + w, y}});
    ops.push_back({Op::Line, {x + w, y + h}});
    ops.push_back({Op::Line, {x, y + h}});
    ops.push_back({Op::Close, {}});
}

void appendEllipse(std::vector<Op>& ops, double cx, double cy, double rx, double ry) {
    const double k = kArc;
    // Starts at the rightmost point and runs four quarter arcs through bottom, left and top back
    // to it; e.g. centre (0, 0), rx 10, ry 5: first controls (10, 2.76) and (5.52, 5), end (0, 5).
    ops.push_back({Op::Move, {cx + rx, cy}});
    ops.push_back({Op::Curve, {cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry}});
    ops.push_back({Op::Curve, {cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy}});
    ops.push_back({Op::Curve, {cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry}});
    ops.push_back({Op::Curve, {cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy}});
    ops.push_back({Op::Close, {}});
}

void appendRoundRect(std::vector<Op>& ops, double x, double y, double w, double h, double ew, double eh) {
    // Radii are clamped to half the size and taken as absolute values: w 100 with ew 300 gives rx
    // 50, so the corners meet and the top and bottom lines have zero length.
    double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        appendRect(ops, x, y, w, h);
        return;
    }
    const double k = kArc;
    double r = x + w, b = y + h;
    // Starts just past the top-left corner; each side's Line is followed by the next corner's
    // quarter arc, and the last arc ends at the start point.
    ops.push_back({Op::Move, {x + rx, y}});
    ops.push_back({Op::Line, {r - rx, y}});
    ops.push_back({Op::Curve, {r - rx + rx * k, y, r, y + ry - ry * k, r, y + ry}});
    ops.push_back({Op::Line, {r, b - ry}});
    ops.push_back({Op::Curve, {r, b - ry + ry * k, r - rx + rx * k, b, r - rx, b}});
    ops.push_back({Op::Line, {x + rx, b}});
    ops.push_back({Op::Curve, {x + rx - rx * k, b, x, b - ry + ry * k, x, b - ry}});
    ops.push_back({Op::Line, {x, y + ry}});
    ops.push_back({Op::Curve, {x, y + ry - ry * k, x + rx - rx * k, y, x + rx, y}});
    ops.push_back({Op::Close, {}});
}

Op quadratic(double x0, double y0, double cx, double cy, double ax, double ay) {
    // The cubic's controls lie two thirds of the way from each end to the quadratic control: (0,
    // 0), control (3, 3), anchor (6, 0) gives controls (2, 2) and (4, 2).
    return {Op::Curve,
            {x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), ax + 2.0 / 3.0 * (cx - ax),
             ay + 2.0 / 3.0 * (cy - ay), ax, ay}};
}

std::vector<std::vector<geom::Point>> flatten(const std::vector<Op>& ops, int segments) {
    std::vector<std::vector<geom::Point>> out;
    // The pen starts at the origin, so a Line or Curve before any Move opens a polygon at (0, 0)
    // through current().
    double px = 0, py = 0;
    auto current = [&]() -> std::vector<geom::Point>& {
        if (out.empty()) out.push_back({{px, py}});
        return out.back();
    };
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::Move:
                // Every Move opens a new polygon, so a Move followed by another leaves a one-point
                // polygon that contains skips.
                out.push_back({{op.p[0], op.p[1]}});
                px = op.p[0];
                py = op.p[1];
                break;
            case Op::Line:
                current().push_back({op.p[0], op.p[1]});
                px = op.p[0];
                py = op.p[1];
                break;
            case Op::Curve: {
                auto& ring = current();
                // Samples t = 1/segments .. 1 but not 0, since the start is already the ring's
                // last point; at t = 1 only w3 is nonzero, so the last sample is exactly the
                // anchor.
                for (int i = 1; i <= segments; ++i) {
                    double t = double(i) / segments, u = 1 - t;
                    double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
                    ring.push_back({w0 * px + w1 * op.p[0] + w2 * op.p[2] + w3 * op.p[4],
                                    w0 * py + w1 * op.p[1] + w2 * op.p[3] + w3 * op.p[5]});
                }
                px = op.p[4];
                py = op.p[5];
                break;
            }
            case Op::Close:
                // A polygon is closed anyway; the pen goes back to its start.
                if (!out.empty() && !out.back().empty()) {
                    // No point is added, and a Line after Close with no Move continues the same
                    // polygon from its start point.
                    px = out.back().front().x;
                    py = out.back().front().y;
                }
                break;
        }
    }
    return out;
}

bool contains(const std::vector<std::vector<geom::Point>>& polygons, double x, double y) {
    bool in = false;
    for (const auto& r : polygons) {
        std::size_t n = r.size();
        if (n < 3) continue;
        // Each edge crossing the horizontal line through y toggles the result when the crossing
        // lies right of x; the toggles run across all polygons, so overlaps cancel. Square 0..10,
        // point (5, 5): crossings at x 10 and 0, one toggle, inside.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const auto& a = r[i];
            const auto& b = r[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
    }
    return in;
}

}  // namespace stagekit::display::path
