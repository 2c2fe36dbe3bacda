#pragma once
// A positioned, moving object: a rectangle in world space with an angle,
// linear and angular motion (velocity, acceleration, drag, speed limit),
// health, collision direction masks, an optional path and a scroll factor.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "orb/math/OrbVelocity.h"
#include "orb/util/OrbPartsBlock.h"

namespace orb {

namespace path {
class OrbPath;
}

class OrbObject : public OrbBasic {
    ORB_CLASS(OrbObject, OrbBasic)

    static constexpr int NONE = 0;
    static constexpr int ANY = 0x1111;

    void construct(double x = 0, double y = 0, double width = 0, double height = 0);

    // Floors the screen position; true when the blitting render method is chosen.
    static bool defaultPixelPerfectPosition;

    void destroy() override;
    // The frame's step: last takes the position, an active path moves the
    // object on, the motion step (updateMotion) runs when it moves, and
    // touching becomes wasTouching. Written here so that a subclass's update
    // that calls it has it inline.
    void update(double elapsed) override {
        // A destroyed object has no motion points left and is not moved again.
        math::OrbPoint* previous = last.get();
        if (!previous) return;
        if (plainPoint(*previous)) {
            previous->x = x;
            previous->y = y;
        } else {
            previous->setXY(x, y);
        }
        if (path) updatePath(elapsed);
        if (moves) updateMotion(elapsed);
        wasTouching = touching;
        touching = NONE;
    }
    // The coordinates of each motion point, which update reads and writes.
    // Addresses as integers: a hint never faults, so no point is tested.
    void prefetchForUpdate() const override {
        for (const void* p : {last.get(), velocity.get(), acceleration.get(), drag.get(), maxVelocity.get()})
            __builtin_prefetch(
                reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + pointXOffset), 1);
    }
    virtual std::string toString();

    virtual void initVars();
    virtual bool overlapsPoint(const std::shared_ptr<math::OrbPoint>& point, bool inScreenSpace = false,
                               std::shared_ptr<OrbCamera> camera = nullptr);
    virtual void reset(double x, double y);
    virtual bool isOnScreen(const std::shared_ptr<OrbCamera>& camera = nullptr);
    virtual void hurt(double damage);
    virtual void setPosition(double x = 0, double y = 0);
    virtual void setSize(double width, double height);
    virtual double set_x(double value);
    virtual double set_y(double value);
    virtual double set_width(double value);
    virtual double set_height(double value);
    virtual double get_width();
    virtual double get_height();
    virtual bool set_solid(bool value);
    virtual double set_angle(double value) { return angle = value; }
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);

    // The bytes of the block in which this object makes its own parts when it
    // is made (see ownPoint); 0, as here, makes none.
    virtual std::size_t ownPartsBytes() const { return 0; }
    // A point of this object's own: in its parts block when it has one (such
    // a point is not pooled when put), else from the pool.
    std::shared_ptr<math::OrbPoint> ownPoint(double x, double y);

    // Semi-implicit motion with half-step velocity on the angle, x and y in
    // turn: half of the velocity change, the move at the mean of the old and
    // the new velocity, the other half, each position through its setter.
    void updateMotion(double elapsed) {
        const double d = 0.5 * (math::OrbVelocity::computeVelocity(angularVelocity, angularAcceleration,
                                                                   angularDrag, maxAngular, elapsed) -
                                angularVelocity);
        angularVelocity += d;
        set_angle(angle + angularVelocity * elapsed);
        angularVelocity += d;
        moveAxis<&math::OrbPoint::x, &math::OrbPoint::set_x, &OrbObject::x, &OrbObject::set_x>(elapsed);
        moveAxis<&math::OrbPoint::y, &math::OrbPoint::set_y, &OrbObject::y, &OrbObject::set_y>(elapsed);
    }
    std::shared_ptr<math::OrbPoint> getScreenPosition(std::shared_ptr<math::OrbPoint> result = nullptr,
                                                      const std::shared_ptr<OrbCamera>& camera = nullptr);
    std::shared_ptr<math::OrbPoint> getMidpoint(std::shared_ptr<math::OrbPoint> result = nullptr);
    std::shared_ptr<math::OrbPoint> getPosition(std::shared_ptr<math::OrbPoint> result = nullptr);
    bool isPixelPerfectRender(const std::shared_ptr<OrbCamera>& camera = nullptr);
    int set_allowCollisions(int value);

    // Fields in the order the frame reads them, so that what one pass reads
    // lies side by side: first what neither pass reads, then what only the
    // motion step reads, then what both the update and the draw read, which
    // the sprite's drawing fields follow.
    double width = 0;
    double height = 0;
    double elasticity = 0;
    double health = 1;
    int allowCollisions = ANY;
    std::shared_ptr<math::OrbPoint> _point;
    std::shared_ptr<math::OrbRect> _rect;
    // The block of this object's own parts, while the object lives.
    util::OrbPartsBlock::Handle _parts;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;
    int touching = NONE;
    int wasTouching = NONE;
    bool moves = true;
    bool immovable = false;
    std::shared_ptr<math::OrbPoint> last;
    std::shared_ptr<math::OrbPoint> velocity;
    std::shared_ptr<math::OrbPoint> acceleration;
    std::shared_ptr<math::OrbPoint> drag;
    std::shared_ptr<math::OrbPoint> maxVelocity;
    std::shared_ptr<path::OrbPath> path;
    double x = 0;
    double y = 0;
    double angle = 0;
    bool pixelPerfectPosition = true;
    // Absent: the camera decides.
    std::optional<bool> pixelPerfectRender;
    std::shared_ptr<math::OrbPoint> scrollFactor;

protected:
    // Where a point keeps its coordinates, from the point's start.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static constexpr std::size_t pointXOffset = offsetof(math::OrbPoint, x);
#pragma GCC diagnostic pop

    // The screen position that getScreenPosition gives for a camera scrolled
    // by scroll (null: a camera without a scroll point), in locals.
    void screenXY(const math::OrbPoint* scroll, double& screenX, double& screenY) const {
        screenX = x;
        screenY = y;
        if (pixelPerfectPosition) {
            screenX = std::floor(screenX);
            screenY = std::floor(screenY);
        }
        if (scroll) {
            screenX = screenX - scroll->x * scrollFactor->x;
            screenY = screenY - scroll->y * scrollFactor->y;
        }
    }

private:
    // Whether the point is of the plain point class, whose setters only
    // store the value: writing its coordinates directly then does what its
    // setters would, without a call through the class's table for each. (The
    // class's own type_info object: a program that held two would only take
    // the setters' way.)
    static bool plainPoint(const math::OrbPoint& p) { return &typeid(p) == &typeid(math::OrbPoint); }

    // One axis of the motion step on a coordinate (the member pointers pick
    // x or y). The velocity is written through its point's setters unless
    // the point is a plain one, and the point is looked up again after each
    // setter, which may have replaced it; the position is read after them.
    template <double math::OrbPoint::*coordinate, double (math::OrbPoint::*setVelocity)(double),
              double OrbObject::*position, double (OrbObject::*setPosition)(double)>
    void moveAxis(double elapsed) {
        math::OrbPoint* v = velocity.get();
        const double v0 = v->*coordinate;
        const double d = 0.5 * (math::OrbVelocity::computeVelocity(v0, acceleration.get()->*coordinate,
                                                                   drag.get()->*coordinate,
                                                                   maxVelocity.get()->*coordinate, elapsed) -
                                v0);
        double moved;
        if (plainPoint(*v)) {
            moved = v0 + d;
            v->*coordinate = moved + d;
        } else {
            (v->*setVelocity)(v0 + d);
            moved = velocity.get()->*coordinate;
            (velocity.get()->*setVelocity)(velocity.get()->*coordinate + d);
        }
        (this->*setPosition)(this->*position + moved * elapsed);
    }

    // The path's update when the path is active (path is set).
    void updatePath(double elapsed);
};

}  // namespace orb
