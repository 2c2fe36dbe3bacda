#pragma once
// A frames collection of equal tiles cut from a graphic, or from a region of
// it, in rows and columns with an optional gap between tiles. Tiles are
// pushed row by row from the top, each row from left to right: the tile in row
// r and column c is frame r × numCols + c. Requests for the same cut of the
// same graphic share one collection.
#include <memory>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFramesCollection.h"

namespace orb::graphics::frames {

class OrbTileFrames : public OrbFramesCollection {
    ORB_CLASS(OrbTileFrames, OrbFramesCollection)

    void construct(const std::shared_ptr<OrbGraphic>& parent = nullptr,
                   std::shared_ptr<math::OrbPoint> border = nullptr);

    // The graphic's tile collection for these settings, found or new. The
    // collection takes region, tileSize and tileSpacing over (pass owned
    // objects, never weak ones) and rounds them down to whole pixels.
    static std::shared_ptr<OrbTileFrames> fromGraphic(const std::shared_ptr<OrbGraphic>& graphic,
                                                      const std::shared_ptr<math::OrbPoint>& tileSize,
                                                      std::shared_ptr<math::OrbRect> region = nullptr,
                                                      std::shared_ptr<math::OrbPoint> tileSpacing = nullptr);
    // A registered tile collection cut with these settings, or null (the
    // atlas frame takes no part in the search).
    static std::shared_ptr<OrbTileFrames> findFrame(
        const std::shared_ptr<OrbGraphic>& graphic, const std::shared_ptr<math::OrbPoint>& tileSize,
        const std::shared_ptr<math::OrbRect>& region = nullptr,
        const std::shared_ptr<OrbFrame>& atlasFrame = nullptr,
        const std::shared_ptr<math::OrbPoint>& tileSpacing = nullptr,
        const std::shared_ptr<math::OrbPoint>& border = nullptr);
    // Whether this collection was cut with these settings (weak arguments
    // go back to their pools after their comparison).
    bool equals(const std::shared_ptr<math::OrbPoint>& tileSize,
                std::shared_ptr<math::OrbRect> region = nullptr,
                const std::shared_ptr<OrbFrame>& atlasFrame = nullptr,
                std::shared_ptr<math::OrbPoint> tileSpacing = nullptr,
                std::shared_ptr<math::OrbPoint> border = nullptr);

    void destroy() override;

    std::shared_ptr<OrbFrame> atlasFrame;
    std::shared_ptr<math::OrbRect> region;
    std::shared_ptr<math::OrbPoint> tileSize;
    std::shared_ptr<math::OrbPoint> tileSpacing;
    int numRows = 0;
    int numCols = 0;
};

}  // namespace orb::graphics::frames
