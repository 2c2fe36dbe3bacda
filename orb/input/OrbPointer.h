#pragma once
// What the mouse and every touch point share: the pointer's global position
// in logical game pixels, and from it the pointer's position on a camera's
// screen, in the world that a camera sees and inside a camera's view. The
// subclasses set the global position; x, y, screenX and screenY are kept for
// the default camera.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/math/OrbPoint.h"

namespace orb {
class OrbBasic;
class OrbCamera;
}  // namespace orb

namespace orb::input {

class OrbPointer {
    ORB_CLASS(OrbPointer, void)

    virtual ~OrbPointer() = default;
    void construct() {}

    // A null camera is the default camera; a null point is a new one from the
    // pool (the caller's to put back). Each writes the point and returns it.
    std::shared_ptr<math::OrbPoint> getScreenPosition(std::shared_ptr<OrbCamera> camera = nullptr,
                                                      std::shared_ptr<math::OrbPoint> point = nullptr);
    std::shared_ptr<math::OrbPoint> getWorldPosition(std::shared_ptr<OrbCamera> camera = nullptr,
                                                     std::shared_ptr<math::OrbPoint> point = nullptr);
    std::shared_ptr<math::OrbPoint> getPositionInCameraView(std::shared_ptr<OrbCamera> camera = nullptr,
                                                            std::shared_ptr<math::OrbPoint> point = nullptr);
    // The integer world position (x, y).
    std::shared_ptr<math::OrbPoint> getPosition(std::shared_ptr<math::OrbPoint> point = nullptr);
    // Over the object (its screen rectangle on the camera), or over any
    // existing member of a group (nested groups included). The point tested is
    // always the world position seen by the default camera.
    bool overlaps(const std::shared_ptr<OrbBasic>& objectOrGroup,
                  std::shared_ptr<OrbCamera> camera = nullptr);
    // Recomputes screenX, screenY, x and y for the default camera.
    void updatePositions();

    // World position under the pointer on the default camera, truncated.
    int x = 0;
    int y = 0;
    // Position on the default camera's screen, truncated.
    int screenX = 0;
    int screenY = 0;

    // Scratch point shared by every pointer (never pooled).
    static const std::shared_ptr<math::OrbPoint>& _cachedPoint();

protected:
    // Sets the global position from a position in the game object's
    // coordinates divided by the scale mode's scale. A quotient that is not
    // finite (a scale of 0 while the window is minimised) keeps the previous
    // position.
    void setGlobalScreenPosition(double gameX, double gameY);

    int _globalScreenX = 0;
    int _globalScreenY = 0;
};

}  // namespace orb::input
