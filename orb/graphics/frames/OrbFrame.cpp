/*
 * Describes one region of a graphic's bitmap and how it is placed. frame is the source rectangle,
 * offset and sourceSize place the region inside the untrimmed image, and angle ±90 marks a region
 * stored turned. cacheFrameMatrix folds these into a blit matrix (bitmap to output) and, when the
 * render target does not draw painted pixels, into a tile matrix for quads; prepareMatrix and
 * prepareTransformedBlitMatrix start from those and add extra rotation and flips. paint and
 * paintRotatedAndFlipped copy or draw the region into a bitmap. clipTo and copyTo fill another
 * frame in place, reusing its pooled rectangle and points. The parent is held weakly.
 */
#include "orb/graphics/frames/OrbFrame.h"

#include <algorithm>
#include <utility>

#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"

namespace orb::graphics::frames {

using math::OrbMatrix;
using math::OrbPoint;
using math::OrbRect;
using stagekit::display::BitmapData;
using stagekit::geom::Point;
using stagekit::geom::Rectangle;
using util::OrbDestroyUtil;

namespace {

// Packs a, b, c, d, tx, ty in the order that load passes to setTo.
OrbFrame::Matrix6 six(const OrbMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

void load(OrbMatrix& m, const std::optional<OrbFrame::Matrix6>& v) {
    if (v) {
        m.setTo((*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]);
    } else {
        // An absent matrix, whether never cached or cleared by destroy, loads as identity.
        m.identity();
    }
}

// The values of the pooled rectangle r in spare when there is one (r goes
// back to the pool), else r itself.
std::shared_ptr<OrbRect> reuseRect(std::shared_ptr<OrbRect> spare, const std::shared_ptr<OrbRect>& r) {
    if (!spare) return r;
    spare->set(r->x, r->y, r->width, r->height);
    r->put();
    return spare;
}

}  // namespace

// matrix, rect, point1 and point2 are scratch storage for the painting methods.
void OrbFrame::construct(const std::shared_ptr<OrbGraphic>& parent_, int angle_, bool flipX_, bool flipY_) {
    matrix.identity();
    rect.setTo(0, 0, 0, 0);
    point2.setTo(0, 0);
    point1.setTo(0, 0);
    parent = parent_;
    angle = angle_;
    flipX = flipX_;
    flipY = flipY_;
    type = OrbFrameKind::REGULAR;
    sourceSize = OrbPoint::get(0, 0);
    offset = OrbPoint::get(0, 0);
    // Non-empty but all zero until cacheFrameMatrix runs. A frame that has a blitMatrix and no
    // tileMatrix is later recognised by prepareMatrix.
    blitMatrix = Matrix6{0, 0, 0, 0, 0, 0};
    // Only frames drawn as quads keep a quad matrix.
    if (!OrbRenderTarget::steps().drawsPaintedPixels) tileMatrix = Matrix6{0, 0, 0, 0, 0, 0};
}

// uv's x and y hold the left and top edges, and its width and height fields hold the right and
// bottom edges, all as fractions of w and h. For example, r = (16, 0, 16, 32) in a 64×32 parent
// gives (0.25, 0, 0.5, 1).
void OrbFrame::setUv(const OrbRect& r, double w, double h) {
    if (!uv) uv = OrbRect::get();
    OrbRect& t = *uv;
    t.x = r.x / w;
    t.y = r.y / h;
    t.width = (r.x + r.width) / w;
    t.height = (r.y + r.height) / h;
}

// Null clears the frame but leaves the old uv in place. Without a parent the size is taken as 0.
std::shared_ptr<OrbRect> OrbFrame::set_frame(std::shared_ptr<OrbRect> value) {
    if (value) {
        const auto p = parent.lock();
        setUv(*value, p ? p->width : 0, p ? p->height : 0);
    }
    frame = value;
    return value;
}

void OrbFrame::turn(OrbMatrix& m) const {
    const double fw = frame ? frame->width : 0;
    const double fh = frame ? frame->height : 0;
    // After the quarter turn, the shift by the region's turned extent (its height for 90, its
    // width for -90) brings it back to non-negative coordinates.
    if (angle == 90) {
        m.rotateBy90();
        m.translate(fh, 0);
    } else if (angle == -90) {
        m.rotateByMinus90();
        m.translate(0, fw);
    }
}

// The region is moved to the origin, turned, then placed at the offset. For example, frame at (32,
// 16) with offset (2, 3) and angle 0 gives tx = -30, ty = -13.
void OrbFrame::cacheFrameMatrix() {
    const double fx = frame ? frame->x : 0;
    const double fy = frame ? frame->y : 0;
    const double ox = offset ? offset->x : 0;
    const double oy = offset ? offset->y : 0;
    // Worked out on the stack: a copy of a frame writes no scratch object.
    OrbMatrix m;
    m.translate(-fx, -fy);
    turn(m);
    m.translate(ox, oy);
    blitMatrix = six(m);
    // The tile matrix exists only on the quad path.
    if (!OrbRenderTarget::steps().drawsPaintedPixels) cacheTileMatrix();
}

void OrbFrame::cacheTileMatrix() {
    OrbMatrix m;
    // Unlike the blit matrix, this one leaves out the frame origin.
    turn(m);
    m.translate(offset ? offset->x : 0, offset ? offset->y : 0);
    tileMatrix = six(m);
}

// The extra turn uses sourceSize. w and h are swapped so that each flip mirrors across the turned
// size. For example, with sourceSize 20×10 and rotation 90, a flip on x translates by 10.
void OrbFrame::turnAndFlip(OrbMatrix& m, int rotation, bool doFlipX, bool doFlipY) {
    const double sx = sourceSize ? sourceSize->x : 0;
    const double sy = sourceSize ? sourceSize->y : 0;
    int w = runtime::toInt(sx);
    int h = runtime::toInt(sy);
    if (rotation != 0) {
        std::swap(w, h);
        if (rotation == 90) {
            m.rotateBy90();
            m.translate(sy, 0);
        } else if (rotation == -90) {
            m.rotateByMinus90();
            m.translate(0, sx);
        }
    }
    if (doFlipX) {
        m.scale(-1, 1);
        m.translate(w, 0);
    }
    if (doFlipY) {
        m.scale(1, -1);
        m.translate(0, h);
    }
}

OrbMatrix& OrbFrame::prepareMatrix(OrbMatrix& m, int rotation, bool flipX_, bool flipY_) {
    // Painted pixels already hold the turn and the flips.
    if (OrbRenderTarget::steps().drawsPaintedPixels) {
        // Identity is returned even when a rotation or flip was asked for.
        m.identity();
        return m;
    }
    // A frame made while the blit method was on gets its tile matrix now.
    if (!tileMatrix && blitMatrix) cacheFrameMatrix();
    load(m, tileMatrix);
    // A requested flip is compared with the frame's own flip, so asking for a flip the frame
    // already has cancels it.
    const bool doFlipX = flipX_ != flipX;
    const bool doFlipY = flipY_ != flipY;
    // With nothing extra to apply, the cached tile matrix is returned unchanged.
    if (rotation == 0 && !doFlipX && !doFlipY) return m;
    turnAndFlip(m, rotation, doFlipX, doFlipY);
    return m;
}

OrbMatrix& OrbFrame::prepareTransformedBlitMatrix(OrbMatrix& m, int rotation, bool flipX_, bool flipY_) {
    // Callers pass flips that are already combined with the frame's own (as paintRotatedAndFlipped
    // does).
    load(m, blitMatrix);
    turnAndFlip(m, rotation, flipX_, flipY_);
    return m;
}

// Maps two opposite corners only. That is enough for turns by multiples of 90° and flips, and it
// gives the clip rectangle that draw uses.
void OrbFrame::drawnBounds(const OrbMatrix& m) {
    const double x0 = frame ? frame->x : 0;
    const double y0 = frame ? frame->y : 0;
    const double x1 = frame ? frame->x + frame->width : 0;
    const double y1 = frame ? frame->y + frame->height : 0;
    const double ax = m.a * x0 + m.c * y0 + m.tx;
    const double ay = m.b * x0 + m.d * y0 + m.ty;
    const double bx = m.a * x1 + m.c * y1 + m.tx;
    const double by = m.b * x1 + m.d * y1 + m.ty;
    const double left = std::min(ax, bx);
    const double top = std::min(ay, by);
    rect.setTo(left, top, std::max(ax, bx) - left, std::max(ay, by) - top);
}

OrbFrame::BitmapRef OrbFrame::prepareTarget(BitmapRef target, const Point& p, int w, int h, bool mergeAlpha,
                                            bool sizeCheck) {
    // With sizeCheck, OrbDestroyUtil::disposeIfNotEqual checks the target against w×h. A null
    // result gets a new transparent bitmap.
    if (target && sizeCheck) target = OrbDestroyUtil::disposeIfNotEqual(target, w, h);
    if (!target) {
        target = std::make_shared<BitmapData>(w, h, true, 0x00000000u);
    } else if (!mergeAlpha) {
        // Clears the area first so transparent source pixels do not leave old content showing.
        target->fillRect(Rectangle(p.x, p.y, w, h), 0x00000000u);
    }
    return target;
}

OrbFrame::BitmapRef OrbFrame::paint(BitmapRef target, const std::optional<Point>& point, bool mergeAlpha,
                                    bool sizeCheck) {
    // p aliases point1. Every call on this frame shares point1, point2, rect and matrix.
    Point& p = point1;
    if (point) {
        p = *point;
    } else {
        p.setTo(0, 0);
    }
    // The target is sized to the untrimmed source size, and the region lands at its offset inside
    // that size.
    const int w = runtime::toInt(sourceSize ? sourceSize->x : 0);
    const int h = runtime::toInt(sourceSize ? sourceSize->y : 0);
    target = prepareTarget(std::move(target), p, w, h, mergeAlpha, sizeCheck);
    if (type == OrbFrameKind::EMPTY) return target;
    const auto g = parent.lock();
    if (!g || !g->bitmap || !frame || !offset) return target;
    // For example, frame (32, 16, 10, 10) with offset (2, 3) and p (5, 5) copies to (7, 8).
    if (angle == 0) {
        point2.setTo(offset->x + p.x, offset->y + p.y);
        rect.setTo(frame->x, frame->y, frame->width, frame->height);
        target->copyPixels(*g->bitmap, rect, point2, nullptr, nullptr, mergeAlpha);
    } else {
        load(matrix, blitMatrix);
        matrix.translate(p.x, p.y);
        drawnBounds(matrix);
        target->draw(*g->bitmap, matrix, std::nullopt, {}, rect, false);
    }
    return target;
}

OrbFrame::BitmapRef OrbFrame::paintRotatedAndFlipped(BitmapRef target, const std::optional<Point>& point,
                                                     int rotation, bool flipX_, bool flipY_, bool mergeAlpha,
                                                     bool sizeCheck) {
    // An empty frame with no turn goes to paint, which still prepares the target.
    if (type == OrbFrameKind::EMPTY && rotation == 0)
        return paint(std::move(target), point, mergeAlpha, sizeCheck);
    Point p = point ? *point : Point(0, 0);
    point2 = p;
    int w = runtime::toInt(sourceSize ? sourceSize->x : 0);
    int h = runtime::toInt(sourceSize ? sourceSize->y : 0);
    // A quarter turn swaps the output's width and height.
    if (rotation != 0) std::swap(w, h);
    target = prepareTarget(std::move(target), p, w, h, mergeAlpha, sizeCheck);
    if (type == OrbFrameKind::EMPTY) return target;
    const auto g = parent.lock();
    if (!g || !g->bitmap || !frame) return target;
    // Flips are combined here with the frame's own, matching prepareMatrix.
    prepareTransformedBlitMatrix(matrix, rotation, flipX_ != flipX, flipY_ != flipY);
    matrix.translate(p.x, p.y);
    drawnBounds(matrix);
    target->draw(*g->bitmap, matrix, std::nullopt, {}, rect, false);
    return target;
}

std::shared_ptr<OrbFrame> OrbFrame::clipTo(const std::shared_ptr<OrbRect>& clip,
                                           std::shared_ptr<OrbFrame> result) {
    if (!result) {
        result = make(parent.lock(), angle);
    } else {
        result->parent = parent;
        result->angle = angle;
    }
    // The result's rectangle takes the new values in place: the frame keeps
    // the rectangle it was made with.
    std::shared_ptr<OrbRect> spare = std::move(result->frame);
    result->set_frame(nullptr);
    if (!result->sourceSize) result->sourceSize = OrbPoint::get();
    if (!result->offset) result->offset = OrbPoint::get();
    result->sourceSize->set(sourceSize ? sourceSize->x : 0, sourceSize ? sourceSize->y : 0);
    result->name = name;
    // Each empty case returns the spare rectangle to the pool and leaves the result with a null
    // frame.
    if (type == OrbFrameKind::EMPTY || !frame || !clip) {
        result->type = OrbFrameKind::EMPTY;
        result->offset->set(0, 0);
        OrbDestroyUtil::put(spare);
        return result;
    }
    const double ox = offset ? offset->x : 0;
    const double oy = offset ? offset->y : 0;
    // For a turned region, the displayed width and height are the stored ones swapped.
    const double shownW = angle == 0 ? frame->width : frame->height;
    const double shownH = angle == 0 ? frame->height : frame->width;

    clip->x -= ox;
    clip->y -= oy;
    // The overlap of the displayed area (0, 0, shownW, shownH) with the clip;
    // touching edges, no overlap and NaN give an empty rectangle.
    auto inter = OrbRect::get(0, 0, 0, 0);
    const double x0 = std::max(clip->x, 0.0);
    const double x1 = std::min(clip->x + clip->width, shownW);
    const double y0 = std::max(clip->y, 0.0);
    const double y1 = std::min(clip->y + clip->height, shownH);
    // For example, shown 20×20, offset (5, 5) and clip (0, 0, 10, 10): the clip becomes (-5, -5),
    // giving inter (0, 0, 5, 5) and a result offset of (5, 5).
    if (x0 < x1 && y0 < y1) inter->set(x0, y0, x1 - x0, y1 - y0);

    // An empty overlap still gets a zero rectangle, so the frame is not null.
    if (inter->width == 0 || inter->height == 0) {
        result->type = OrbFrameKind::EMPTY;
        inter->set(0, 0, 0, 0);
        result->set_frame(reuseRect(std::move(spare), inter));
        result->offset->set(0, 0);
    } else {
        result->type = OrbFrameKind::REGULAR;
        result->offset->set(inter->x + ox, inter->y + oy);
        matrix.identity();
        // Applies the inverse of the frame's turn to map displayed coordinates back to stored
        // ones.
        if (angle == -90) {
            matrix.rotateBy90();
            matrix.translate(frame->width, 0);
        } else if (angle == 90) {
            matrix.rotateByMinus90();
            matrix.translate(0, frame->height);
        }
        if (angle != 0) {
            const Point p1 = matrix.transformPoint(Point(inter->x, inter->y));
            const Point p2 = matrix.transformPoint(Point(inter->x + inter->width, inter->y + inter->height));
            const double left = std::min(p1.x, p2.x);
            const double top = std::min(p1.y, p2.y);
            inter->set(left, top, std::max(p1.x, p2.x) - left, std::max(p1.y, p2.y) - top);
        }
        // Shifts from region coordinates to bitmap coordinates. A frame at (32, 16) turns inter
        // (0, 0, 5, 5) into (32, 16, 5, 5).
        inter->x += frame->x;
        inter->y += frame->y;
        result->set_frame(reuseRect(std::move(spare), inter));
        // Rebuilt for the new rectangle and offset.
        result->cacheFrameMatrix();
    }
    clip->x += ox;
    clip->y += oy;
    clip->putWeak();
    return result;
}

std::shared_ptr<OrbFrame> OrbFrame::copyTo(std::shared_ptr<OrbFrame> result) {
    if (!result) result = make(parent.lock(), angle);
    copyInto(*result);
    return result;
}

void OrbFrame::copyInto(OrbFrame& result, const OrbGraphic* heldParent) {
    // The same parent is not assigned again (no reference counts change).
    if (result.parent.owner_before(parent) || parent.owner_before(result.parent)) result.parent = parent;
    result.angle = angle;
    if (!result.sourceSize) result.sourceSize = OrbPoint::get();
    if (!result.offset) result.offset = OrbPoint::get();
    result.offset->setXY(offset ? offset->x : 0, offset ? offset->y : 0);
    result.flipX = flipX;
    result.flipY = flipY;
    result.sourceSize->setXY(sourceSize ? sourceSize->x : 0, sourceSize ? sourceSize->y : 0);
    // The result's rectangle takes the values in place, as in clipTo.
    if (frame) {
        const OrbRect& from = *frame;
        if (result.frame) {
            OrbRect& to = *result.frame;
            to.x = from.x;
            to.y = from.y;
            to.width = from.width;
            to.height = from.height;
        } else {
            result.frame = OrbRect::get(from.x, from.y, from.width, from.height);
        }
        // A caller holding the parent passes its size directly, without locking the weak pointer.
        if (heldParent) {
            result.setUv(*result.frame, heldParent->width, heldParent->height);
        } else {
            const auto p = result.parent.lock();
            result.setUv(*result.frame, p ? p->width : 0, p ? p->height : 0);
        }
    } else {
        // With no source frame, the result's rectangle goes back to the pool and the frame takes
        // whatever put returns.
        result.set_frame(OrbDestroyUtil::put(result.frame));
    }
    result.type = type;
    result.name = name;
    if (!result.blitMatrix) result.blitMatrix = Matrix6{0, 0, 0, 0, 0, 0};
    result.cacheFrameMatrix();
}

// Returns pooled points and rectangles. The matrices are cleared, so load afterwards yields
// identity.
void OrbFrame::destroy() {
    name.reset();
    parent.reset();
    sourceSize = OrbDestroyUtil::put(sourceSize);
    offset = OrbDestroyUtil::put(offset);
    set_frame(OrbDestroyUtil::put(frame));
    uv = OrbDestroyUtil::put(uv);
    tileMatrix.reset();
    blitMatrix.reset();
}

// Exposes angle, flips, type and the region's geometry to the runtime by name.
RUNTIME_REGISTRATION(orb_graphics_frames_OrbFrame) {
    runtime::Type::define<OrbFrame>("orb.graphics.frames.OrbFrame")
        .field("angle", &OrbFrame::angle)
        .field("flipX", &OrbFrame::flipX)
        .field("flipY", &OrbFrame::flipY)
        .field("type", &OrbFrame::type)
        .field("frame", &OrbFrame::frame)
        .field("uv", &OrbFrame::uv)
        .field("sourceSize", &OrbFrame::sourceSize)
        .field("offset", &OrbFrame::offset);
}

}  // namespace orb::graphics::frames
