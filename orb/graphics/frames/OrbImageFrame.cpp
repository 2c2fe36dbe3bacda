/*
 * Gives a graphic one-frame image collections, each over a rectangle of it or the whole of it.
 * fromGraphic first asks findFrame for a registered match. Only when none exists does it make a
 * new collection, which registers itself with the graphic, and add one sprite-sheet frame over the
 * region. fromRectangle reaches the graphic through the current bitmap cache, and with no cache it
 * yields null.
 */
#include "orb/graphics/frames/OrbImageFrame.h"

#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::graphics::frames {

using math::OrbPoint;
using math::OrbRect;

void OrbImageFrame::construct(const std::shared_ptr<OrbGraphic>& parent_, std::shared_ptr<OrbPoint> border_) {
    OrbFramesCollection::construct(parent_, OrbFrameCollectionType::IMAGE, std::move(border_));
}

std::shared_ptr<OrbImageFrame> OrbImageFrame::fromGraphic(const std::shared_ptr<OrbGraphic>& graphic,
                                                          std::shared_ptr<OrbRect> region) {
    if (!graphic) return nullptr;
    // With no region, a pooled weak rectangle of the whole graphic serves only the search;
    // findFrame returns it to the pool.
    auto search = region ? region : OrbRect::weak(0, 0, graphic->width, graphic->height);
    if (auto found = findFrame(graphic, search, nullptr)) return found;
    // make passes the graphic to construct, which registers the new collection under IMAGE before
    // its frame exists.
    auto imageFrame = make(graphic);
    if (!region) {
        region = OrbRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // Example: graphic 64 wide, region x 10 and width 0, so width becomes 54 and the frame
        // ends at the right edge.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    // The frame's rectangle is clamped to the graphic here, and the collection keeps the region
    // object.
    imageFrame->addSpriteSheetFrame(region);
    return imageFrame;
}

std::shared_ptr<OrbImageFrame> OrbImageFrame::fromRectangle(const OrbGraphicAsset& source,
                                                            std::shared_ptr<OrbRect> region) {
    auto* cache = OrbGraphic::currentCache();
    auto graphic = cache ? cache->add(source, false, std::nullopt) : nullptr;
    return fromGraphic(graphic, std::move(region));
}

std::shared_ptr<OrbImageFrame> OrbImageFrame::findFrame(const std::shared_ptr<OrbGraphic>& graphic,
                                                        const std::shared_ptr<OrbRect>& frameRect,
                                                        std::shared_ptr<OrbPoint> frameBorder) {
    if (!graphic) return nullptr;
    // A missing border is compared as a zero border, matching collections built with the default
    // border.
    if (!frameBorder) frameBorder = OrbPoint::weak(0, 0);
    std::shared_ptr<OrbImageFrame> match;
    if (graphic->frameCollections) {
        for (const auto& candidate : graphic->collectionsOf(OrbFrameCollectionType::IMAGE)) {
            auto image = std::dynamic_pointer_cast<OrbImageFrame>(candidate);
            // Only the first frame is compared, since an image collection holds one frame.
            if (!image || image->frames.empty()) continue;
            const auto& first = image->frames.front();
            if (rectEquals(first->frame, frameRect) && pointEquals(image->border, frameBorder) &&
                first->type != OrbFrameKind::EMPTY) {
                match = image;
                break;
            }
        }
    }
    // The weak rectangle and border go back to their pools whether or not a match was found, so
    // callers must not use them afterwards.
    if (frameRect) frameRect->putWeak();
    frameBorder->putWeak();
    return match;
}

void OrbImageFrame::destroy() { OrbFramesCollection::destroy(); }

RUNTIME_REGISTRATION(orb_graphics_frames_OrbImageFrame) {
    runtime::Type::define<OrbImageFrame>("orb.graphics.frames.OrbImageFrame");
}

}  // namespace orb::graphics::frames
