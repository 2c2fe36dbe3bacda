#pragma once
// An ordered set of frames cut from one graphic, with a lookup by frame name.
// A collection with a parent and a type registers with its graphic when it is
// made, so later requests for the same cut can share it and the graphic's
// destroy destroys it. It owns its frames.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/graphics/frames/OrbFrameCollectionType.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Object.h"

namespace orb::graphics {
class OrbGraphic;
}

namespace orb::graphics::frames {

class OrbFrame;

class OrbFramesCollection : public runtime::Object,
                            public util::IOrbDestroyable,
                            public std::enable_shared_from_this<OrbFramesCollection> {
    ORB_CLASS(OrbFramesCollection, void)

    using FrameRef = std::shared_ptr<OrbFrame>;

    void construct(const std::shared_ptr<OrbGraphic>& parent = nullptr,
                   std::optional<OrbFrameCollectionType> type = std::nullopt,
                   std::shared_ptr<math::OrbPoint> border = nullptr);

    std::shared_ptr<OrbGraphic> get_parent() const { return parent.lock(); }

    // Clamps the rectangle in place to the parent bitmap and returns it.
    std::shared_ptr<math::OrbRect> checkFrame(const std::shared_ptr<math::OrbRect>& frame,
                                              const std::optional<std::string>& name = std::nullopt);
    // Appends the frame (computing its matrices) unless a frame of its name
    // is already held; returns the frame held under that name.
    FrameRef pushFrame(const FrameRef& frame);
    // A new unturned frame over the region (clamped; the collection takes the
    // rectangle over).
    FrameRef addSpriteSheetFrame(const std::shared_ptr<math::OrbRect>& region);

    // Destroys the frames and releases the border; a second call changes nothing.
    void destroy() override;

    // Equal when every coordinate differs by at most 1e-7 (NaN never equal;
    // null equals only null).
    static bool rectEquals(const std::shared_ptr<math::OrbRect>& a, const std::shared_ptr<math::OrbRect>& b);
    static bool pointEquals(const std::shared_ptr<math::OrbPoint>& a,
                            const std::shared_ptr<math::OrbPoint>& b);

    std::vector<FrameRef> frames;
    std::map<std::string, FrameRef> framesHash;
    // Not owning: the graphic owns its collections.
    std::weak_ptr<OrbGraphic> parent;
    std::optional<OrbFrameCollectionType> type;
    std::shared_ptr<math::OrbPoint> border;
};

}  // namespace orb::graphics::frames
