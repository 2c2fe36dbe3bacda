#pragma once
// A positioned, moving object: a rectangle in world space with an angle,
// linear and angular motion (velocity, acceleration, drag, speed limit),
// health, collision direction masks, an optional path and a scroll factor.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbBasic.h"
#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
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
    void update(double elapsed) override;
    void prefetchForUpdate() const override;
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
    virtual double set_angle(double value);
    virtual bool set_moves(bool value);
    virtual bool set_immovable(bool value);

    // The bytes of the block in which this object makes its own parts when it
    // is made (see ownPoint); 0, as here, makes none.
    virtual std::size_t ownPartsBytes() const { return 0; }
    // A point of this object's own: in its parts block when it has one (such
    // a point is not pooled when put), else from the pool.
    std::shared_ptr<math::OrbPoint> ownPoint(double x, double y);

    void updateMotion(double elapsed);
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
};

}  // namespace orb
