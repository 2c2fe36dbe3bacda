/*
 * Builds and maintains a graphic's frames collection. construct resets the state and registers the
 * collection with its parent. Rectangles are clamped to the parent bitmap by checkFrame before
 * addSpriteSheetFrame wraps them in a frame. pushFrame is the only way in shown here: it appends
 * to frames and indexes named frames in framesHash. destroy tears the frames down.
 */
#include "orb/graphics/frames/OrbFramesCollection.h"

#include <cmath>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::graphics::frames {

using math::OrbPoint;
using math::OrbRect;
using util::OrbDestroyUtil;

void OrbFramesCollection::construct(const std::shared_ptr<OrbGraphic>& parent_,
                                    std::optional<OrbFrameCollectionType> type_,
                                    std::shared_ptr<OrbPoint> border_) {
    parent = parent_;
    type = std::move(type_);
    // A missing border becomes a zero point from the pool, so later border comparisons never meet
    // null.
    border = border_ ? std::move(border_) : OrbPoint::get(0, 0);
    frames.clear();
    framesHash.clear();
    // Registration comes last, once the fields are set, so the graphic never sees a half-built
    // collection; with no parent the collection stays unregistered.
    if (parent_) parent_->addFrameCollection(shared_from_this());
}

namespace {
double bound(double value, double low, double high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}
bool near(double a, double b) { return std::fabs(a - b) <= 1e-7; }
}  // namespace

bool OrbFramesCollection::rectEquals(const std::shared_ptr<OrbRect>& a, const std::shared_ptr<OrbRect>& b) {
    // With either side null, the pointer comparison makes two nulls equal and a null never equal
    // to an object.
    if (!a || !b) return a == b;
    return near(a->x, b->x) && near(a->y, b->y) && near(a->width, b->width) && near(a->height, b->height);
}

bool OrbFramesCollection::pointEquals(const std::shared_ptr<OrbPoint>& a,
                                      const std::shared_ptr<OrbPoint>& b) {
    if (!a || !b) return a == b;
    return near(a->x, b->x) && near(a->y, b->y);
}

std::shared_ptr<OrbRect> OrbFramesCollection::checkFrame(const std::shared_ptr<OrbRect>& frame,
                                                         const std::optional<std::string>&) {
    if (!frame) return frame;
    const auto p = parent.lock();
    // When the parent is gone, both limits are 0 and any rectangle clamps to an empty one at the
    // origin.
    const double w = p ? p->width : 0;
    const double h = p ? p->height : 0;
    const double left = bound(frame->x, 0, w);
    const double top = bound(frame->y, 0, h);
    const double right = bound(frame->x + frame->width, 0, w);
    const double bottom = bound(frame->y + frame->height, 0, h);
    // Example: parent 100 × 80, frame (-10, 70, 50, 20) gives left 0, top 70, right 40, bottom 80,
    // so the frame becomes (0, 70, 40, 10) on the same object.
    frame->set(left, top, right - left, bottom - top);
    return frame;
}

OrbFramesCollection::FrameRef OrbFramesCollection::pushFrame(const FrameRef& frame) {
    if (!frame) return nullptr;
    if (frame->name) {
        auto it = framesHash.find(*frame->name);
        // A name already held wins: the frame passed is neither appended nor given matrices.
        if (it != framesHash.end()) return it->second;
    }
    frames.push_back(frame);
    // Matrices are computed once the frame is held; unnamed frames are always appended, even when
    // equal to one already there.
    frame->cacheFrameMatrix();
    if (frame->name) framesHash[*frame->name] = frame;
    return frame;
}

OrbFramesCollection::FrameRef OrbFramesCollection::addSpriteSheetFrame(
    const std::shared_ptr<OrbRect>& region) {
    auto frame = OrbFrame::make(parent.lock(), 0, false, false);
    // The clamp happens before set_frame so the texture coordinates and sourceSize come from the
    // clamped rectangle.
    checkFrame(region);
    frame->set_frame(region);
    // The picture is exactly the clamped region and the offset is zero, so the pixels fill it; a
    // null region gives a 0 × 0 picture.
    frame->sourceSize->set(region ? region->width : 0, region ? region->height : 0);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

void OrbFramesCollection::destroy() {
    OrbDestroyUtil::destroyArray(frames);
    border = OrbDestroyUtil::put(border);
    framesHash.clear();
    // The weak link is dropped after the frames are destroyed, so get_parent returns null from
    // then on.
    parent.reset();
    type.reset();
}

RUNTIME_REGISTRATION(orb_graphics_frames_OrbFramesCollection) {
    runtime::Type::define<OrbFramesCollection>("orb.graphics.frames.OrbFramesCollection")
        .field("border", &OrbFramesCollection::border);
}

}  // namespace orb::graphics::frames
