#pragma once
// Pixel-level hit tests from the sprites' current frame bitmaps: whether two
// sprites overlap with pixels opaque enough in both, and whether a point lies
// over an opaque enough pixel of a sprite. Rotated or scaled sprites are drawn
// into scratch bitmaps from OrbBitmapDataPool. The scratch objects are shared
// statics: main thread only, not re-entrant.
#include <memory>

#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "stagekit/geom/Rectangle.h"

namespace orb {
class OrbCamera;
class OrbSprite;
}  // namespace orb

namespace orb::util {

class OrbCollision {
public:
    // The first sprite is the contact, the second the target; alphas at
    // least alphaTolerance count. The camera chooses the view of the bounds.
    static bool pixelPerfectCheck(const std::shared_ptr<OrbSprite>& contact,
                                  const std::shared_ptr<OrbSprite>& target, int alphaTolerance = 1,
                                  std::shared_ptr<OrbCamera> camera = nullptr);
    // The point in the sprite's own coordinates (those of its x and y).
    static bool pixelPerfectPointCheck(int pointX, int pointY, const std::shared_ptr<OrbSprite>& sprite,
                                       int alphaTolerance = 1);

    static math::OrbMatrix matrixA, matrixB, testMatrix;
    static std::shared_ptr<math::OrbRect> boundsA, boundsB, intersect;
    static stagekit::geom::Rectangle flashRect;
};

}  // namespace orb::util
