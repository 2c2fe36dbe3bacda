#pragma once
// The engine's pooled rectangle, with the same get/put and weak rule as points.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/IOrbPooled.h"
#include "orb/util/OrbPool.h"
#include "runtime/Object.h"

namespace orb::math {

class OrbRect : public runtime::Object,
                public util::IOrbPooled,
                public std::enable_shared_from_this<OrbRect> {
    ORB_CLASS(OrbRect, void)

    void construct(double x = 0, double y = 0, double width = 0, double height = 0);

    static util::OrbPool<OrbRect>& _pool();
    static std::shared_ptr<OrbRect> get(double x = 0, double y = 0, double width = 0, double height = 0);
    static std::shared_ptr<OrbRect> weak(double x = 0, double y = 0, double width = 0, double height = 0);

    std::shared_ptr<OrbRect> set(double x, double y, double width, double height);
    void put() override;
    void putWeak() {
        if (_weak) put();
    }
    void destroy() override {}

    double get_right() const { return x + width; }
    double get_bottom() const { return y + height; }

    // The overlap with rect written into result (a new pooled rectangle when
    // absent); touching edges are no overlap and leave result as it was.
    std::shared_ptr<OrbRect> intersection(const std::shared_ptr<OrbRect>& rect,
                                          std::shared_ptr<OrbRect> result = nullptr);
    // The axis-aligned bounds of this rectangle rotated by degrees about origin
    // (relative to the top-left corner); newRect may be this rectangle.
    std::shared_ptr<OrbRect> getRotatedBounds(double degrees, std::shared_ptr<OrbPoint> origin = nullptr,
                                              std::shared_ptr<OrbRect> newRect = nullptr);
    // The same bounds of the rectangle (x, y, width, height) about the origin
    // (originX, originY), as plain values.
    struct Bounds {
        double x, y, width, height;
    };
    static Bounds rotatedBounds(double x, double y, double width, double height, double degrees,
                                double originX, double originY);

    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool _weak = false;
    bool _inPool = false;
    // Made in its owner's parts block: put marks it returned but does not
    // pool it, since a pooled part would keep its owner's whole block alive.
    bool _inBlock = false;
};

}  // namespace orb::math
