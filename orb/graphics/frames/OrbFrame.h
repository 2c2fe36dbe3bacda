#pragma once
// One picture cut from a graphic: where its pixels lie in the parent bitmap
// (frame, in bitmap space), how they are stored (turned by 0, 90 or -90
// degrees, mirrored), the full size of the picture they belong to
// (sourceSize) and where inside that picture they go (offset).
//
// Each frame caches two matrices that carry its pixels into the picture:
// tileMatrix (frame space to source-size space, for the quad renderer; only
// when the tile render method is on) and blitMatrix (bitmap space to
// source-size space, for paint). Both hold a, b, c, d, tx, ty.
//
// Texture coordinates: uv.x, uv.y are the frame's left and top edges and
// uv.width, uv.height its right and bottom edges, each divided by the parent
// graphic's width or height.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {
class BitmapData;
}

namespace orb::graphics {
class OrbGraphic;
}

namespace orb::graphics::frames {

class OrbFrame : public runtime::Object, public util::IOrbDestroyable {
    ORB_CLASS(OrbFrame, void)

    using Matrix6 = std::array<double, 6>;
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;

    void construct(const std::shared_ptr<OrbGraphic>& parent = nullptr, int angle = 0, bool flipX = false,
                   bool flipY = false);

    // The parent graphic, or null when it is gone or the frame was destroyed.
    std::shared_ptr<OrbGraphic> get_parent() const { return parent.lock(); }

    // Sets the texture coordinates from a non-null rectangle (with the
    // parent's current size), then stores the very object passed.
    std::shared_ptr<math::OrbRect> set_frame(std::shared_ptr<math::OrbRect> value);
    // Recomputes both cached matrices from frame, angle and offset.
    void cacheFrameMatrix();

    // The draw matrix for the quad renderer, with an extra turn of the whole
    // picture (0, 90 or -90) and flips; a requested flip the frame already
    // has cancels out. Identity under the blit render method.
    math::OrbMatrix& prepareMatrix(math::OrbMatrix& matrix, int rotation = 0, bool flipX = false,
                                   bool flipY = false);
    // The quad renderer's part of the cache above: tileMatrix from the
    // frame's turn and offset.
    void cacheTileMatrix();
    // blitMatrix with an extra turn and flips (taken as they are).
    math::OrbMatrix& prepareTransformedBlitMatrix(math::OrbMatrix& matrix, int rotation = 0,
                                                  bool flipX = false, bool flipY = false);

    // Draws the frame as it sits in its source-size picture at point into
    // target (a new transparent bitmap of the source size when absent) and
    // returns the bitmap drawn into. Without merge the source-size rectangle
    // at point is cleared first; with sizeCheck a target of another size is
    // disposed and replaced.
    BitmapRef paint(BitmapRef target = nullptr,
                    const std::optional<stagekit::geom::Point>& point = std::nullopt, bool mergeAlpha = false,
                    bool sizeCheck = false);
    // The same with an extra turn and flips (combined with the frame's own).
    BitmapRef paintRotatedAndFlipped(BitmapRef target = nullptr,
                                     const std::optional<stagekit::geom::Point>& point = std::nullopt,
                                     int rotation = 0, bool flipX = false, bool flipY = false,
                                     bool mergeAlpha = false, bool sizeCheck = false);

    // The part of this frame inside clip (source-size space), written into
    // frame (a new frame when absent). The clip rectangle reads as before
    // afterwards.
    std::shared_ptr<OrbFrame> clipTo(const std::shared_ptr<math::OrbRect>& clip,
                                     std::shared_ptr<OrbFrame> frame = nullptr);
    // A copy of this frame written into frame (a new frame when absent).
    std::shared_ptr<OrbFrame> copyTo(std::shared_ptr<OrbFrame> frame = nullptr);
    // The same copy written into result in place, with no reference to it
    // taken. heldParent, when given, is this frame's parent graphic, held
    // alive by the caller: its size is then read without locking the parent.
    void copyInto(OrbFrame& result, const OrbGraphic* heldParent = nullptr);

    void destroy() override;

    // What drawing a frame reads comes first, side by side.
    std::shared_ptr<math::OrbRect> frame;
    // Not owning: the graphic owns its collections, which own their frames.
    std::weak_ptr<OrbGraphic> parent;
    int type = 0;
    int angle = 0;
    bool flipX = false;
    bool flipY = false;
    std::optional<Matrix6> tileMatrix;
    std::optional<Matrix6> blitMatrix;
    std::shared_ptr<math::OrbPoint> sourceSize;
    std::shared_ptr<math::OrbPoint> offset;
    std::shared_ptr<math::OrbRect> uv;
    std::optional<std::string> name;

    // Scratch objects, overwritten by every operation that uses them.
    stagekit::geom::Point point1;
    stagekit::geom::Point point2;
    stagekit::geom::Rectangle rect;
    math::OrbMatrix matrix;

private:
    // Texture coordinates of the rectangle r in a parent of w × h.
    void setUv(const math::OrbRect& r, double w, double h);
    // The bounds of the frame rectangle mapped through m, into rect.
    void drawnBounds(const math::OrbMatrix& m);
    // Prepares the paint target of w × h at p (size check, creation, clearing).
    BitmapRef prepareTarget(BitmapRef target, const stagekit::geom::Point& p, int w, int h, bool mergeAlpha,
                            bool sizeCheck);
    // The frame's own turn (90 or -90), appended to m.
    void turn(math::OrbMatrix& m) const;
    // Steps shared by prepareMatrix and prepareTransformedBlitMatrix: the turn and the flips.
    void turnAndFlip(math::OrbMatrix& m, int rotation, bool doFlipX, bool doFlipY);
};

}  // namespace orb::graphics::frames
