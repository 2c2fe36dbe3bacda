#pragma once
// A frames collection of exactly one frame: a whole graphic or one rectangle
// of it. Each graphic makes one for itself on first request (its imageFrame);
// requests for the same region of the same graphic share one collection.
#include <memory>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFramesCollection.h"

namespace orb::graphics::frames {

class OrbImageFrame : public OrbFramesCollection {
    ORB_CLASS(OrbImageFrame, OrbFramesCollection)

    void construct(const std::shared_ptr<OrbGraphic>& parent = nullptr,
                   std::shared_ptr<math::OrbPoint> border = nullptr);

    // The graphic's image collection for the region (the whole graphic when
    // absent), found or new; null for a null graphic. A region width or
    // height of exactly 0 reaches to the graphic's edge (changed in place).
    static std::shared_ptr<OrbImageFrame> fromGraphic(const std::shared_ptr<OrbGraphic>& graphic,
                                                      std::shared_ptr<math::OrbRect> region = nullptr);
    // fromGraphic on the graphic the bitmap cache gives for the source.
    static std::shared_ptr<OrbImageFrame> fromRectangle(const OrbGraphicAsset& source,
                                                        std::shared_ptr<math::OrbRect> region);
    // A registered image collection whose frame has this rectangle and border
    // (within 1e-7) and is not EMPTY, or null.
    static std::shared_ptr<OrbImageFrame> findFrame(const std::shared_ptr<OrbGraphic>& graphic,
                                                    const std::shared_ptr<math::OrbRect>& frameRect,
                                                    std::shared_ptr<math::OrbPoint> frameBorder = nullptr);

    // The single frame, or null.
    std::shared_ptr<OrbFrame> get_frame() const { return frames.empty() ? nullptr : frames.front(); }

    void destroy() override;
};

}  // namespace orb::graphics::frames
