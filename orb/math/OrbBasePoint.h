#pragma once
// The engine's pooled 2D point. Points are shared by reference
// (std::shared_ptr<OrbPoint>) and taken from the pool with OrbPoint::get or,
// for a throw-away argument, OrbPoint::weak. An operation that only reads a
// point argument gives a weak one back to the pool after its last read.
#include <memory>
#include <string>

#include "orb/OrbClass.h"
#include "orb/util/IOrbPooled.h"
#include "orb/util/OrbPool.h"
#include "runtime/Object.h"

namespace orb::math {

class OrbBasePoint : public runtime::Object,
                     public util::IOrbPooled,
                     public std::enable_shared_from_this<OrbBasePoint> {
    ORB_CLASS(OrbBasePoint, void)

    void construct(double x = 0, double y = 0);

    // The point pool (lives to the end of the process).
    static util::OrbPool<OrbBasePoint>& pool();
    // A point from the pool set to (x, y).
    static std::shared_ptr<OrbBasePoint> get(double x = 0, double y = 0);
    // As get, marked weak: the first operation that reads it puts it back.
    static std::shared_ptr<OrbBasePoint> weak(double x = 0, double y = 0);

    // Writes x then y through their setters and returns the point.
    virtual std::shared_ptr<OrbBasePoint> set(double x = 0, double y = 0);
    // The same writes as set, for callers that drop the result: no reference
    // to the point is taken. A subclass that adds to set adds the same here.
    virtual void setXY(double x, double y) {
        set_x(x);
        set_y(y);
    }
    void put() override;
    void putWeak() {
        if (_weak) put();
    }
    void destroy() override {}
    virtual double set_x(double value) { return x = value; }
    virtual double set_y(double value) { return y = value; }

    // Copies another point's coordinates (a weak argument goes back to the pool).
    std::shared_ptr<OrbBasePoint> copyFrom(const std::shared_ptr<OrbBasePoint>& other);
    // Adds another point's coordinates (a weak argument goes back to the pool).
    std::shared_ptr<OrbBasePoint> addPoint(const std::shared_ptr<OrbBasePoint>& other);
    // Euclidean distance; a weak argument goes back to the pool.
    double distanceTo(const std::shared_ptr<OrbBasePoint>& other);
    // atan2(y, x).
    double get_radians() const;

    std::string toString() const;

    double x = 0;
    double y = 0;
    bool _weak = false;
    bool _inPool = false;
    // Made in its owner's parts block: put marks it returned but does not
    // pool it, since a pooled part would keep its owner's whole block alive.
    bool _inBlock = false;
};

}  // namespace orb::math
