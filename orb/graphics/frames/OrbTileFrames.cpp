/*
 * Cuts a graphic into a grid of equal tiles and shares each cut. fromGraphic looks for a
 * registered collection with the same settings through findFrame, which calls equals on each TILES
 * collection. Otherwise it fills in default region and spacing and rounds every value down to
 * whole pixels. It then pushes one sprite-sheet frame per cell, row by row. numRows and numCols
 * record the grid; destroy releases the objects the collection took over.
 */
#include "orb/graphics/frames/OrbTileFrames.h"

#include <cmath>

#include "orb/graphics/frames/OrbFrame.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::graphics::frames {

using math::OrbPoint;
using math::OrbRect;
using util::OrbDestroyUtil;

void OrbTileFrames::construct(const std::shared_ptr<OrbGraphic>& parent_, std::shared_ptr<OrbPoint> border_) {
    OrbFramesCollection::construct(parent_, OrbFrameCollectionType::TILES, std::move(border_));
}

namespace {
// Rounds toward negative infinity, so -0.5 becomes -1 rather than 0.
double whole(double v) { return static_cast<double>(runtime::floorInt(v)); }
}  // namespace

std::shared_ptr<OrbTileFrames> OrbTileFrames::fromGraphic(const std::shared_ptr<OrbGraphic>& graphic,
                                                          const std::shared_ptr<OrbPoint>& tileSize,
                                                          std::shared_ptr<OrbRect> region,
                                                          std::shared_ptr<OrbPoint> tileSpacing) {
    if (!graphic || !tileSize)
        throw runtime::Exception("OrbTileFrames.fromGraphic needs a graphic and a tile size");
    // The search runs on the values as passed, before defaults and rounding.
    if (auto found = findFrame(graphic, tileSize, region, nullptr, tileSpacing, nullptr)) return found;
    if (!region) {
        region = OrbRect::get(0, 0, graphic->width, graphic->height);
    } else {
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    if (!tileSpacing) tileSpacing = OrbPoint::get(0, 0);

    auto tiles = make(graphic);
    tiles->region = region;
    tiles->tileSize = tileSize;
    tiles->tileSpacing = tileSpacing;
    tiles->atlasFrame = nullptr;

    // Rounding is done on the caller's objects in place, since the collection now holds those same
    // objects.
    region->set(whole(region->x), whole(region->y), whole(region->width), whole(region->height));
    tileSpacing->set_x(whole(tileSpacing->x));
    tileSpacing->set_y(whole(tileSpacing->y));
    tileSize->set_x(whole(tileSize->x));
    tileSize->set_y(whole(tileSize->y));

    const double spacedWidth = tileSize->x + tileSpacing->x;
    const double spacedHeight = tileSize->y + tileSpacing->y;
    // A tile and its gap that take no room would cut without end.
    if ((tileSize->x != 0 && spacedWidth <= 0) || (tileSize->y != 0 && spacedHeight <= 0))
        throw runtime::Exception("OrbTileFrames: tile size plus spacing must be positive");
    // The trailing tile needs no gap, so one spacing is added to the region before dividing.
    // Example: width 100, tile 30, spacing 5: step 35, (100 + 5) / 35 = 3 columns, at x 0, 35 and
    // 70, the last ending at 100.
    const int numRows =
        tileSize->y == 0 ? 1 : runtime::toInt((region->height + tileSpacing->y) / spacedHeight);
    const int numCols = tileSize->x == 0 ? 1 : runtime::toInt((region->width + tileSpacing->x) / spacedWidth);
    for (int r = 0; r < numRows; ++r) {
        for (int c = 0; c < numCols; ++c) {
            // Each tile rectangle is a new pooled object; tiles running past the bitmap are
            // clamped by addSpriteSheetFrame.
            tiles->addSpriteSheetFrame(OrbRect::get(region->x + c * spacedWidth, region->y + r * spacedHeight,
                                                    tileSize->x, tileSize->y));
        }
    }
    tiles->numCols = numCols;
    tiles->numRows = numRows;
    return tiles;
}

std::shared_ptr<OrbTileFrames> OrbTileFrames::findFrame(const std::shared_ptr<OrbGraphic>& graphic,
                                                        const std::shared_ptr<OrbPoint>& tileSize,
                                                        const std::shared_ptr<OrbRect>& region,
                                                        const std::shared_ptr<OrbFrame>&,
                                                        const std::shared_ptr<OrbPoint>& tileSpacing,
                                                        const std::shared_ptr<OrbPoint>& border) {
    // A graphic with no collection map holds nothing to match.
    if (!graphic || !graphic->frameCollections) return nullptr;
    for (const auto& candidate : graphic->collectionsOf(OrbFrameCollectionType::TILES)) {
        auto tiles = std::dynamic_pointer_cast<OrbTileFrames>(candidate);
        if (tiles && tiles->equals(tileSize, region, nullptr, tileSpacing, border)) return tiles;
    }
    return nullptr;
}

bool OrbTileFrames::equals(const std::shared_ptr<OrbPoint>& tileSize_, std::shared_ptr<OrbRect> region_,
                           const std::shared_ptr<OrbFrame>& atlasFrame_,
                           std::shared_ptr<OrbPoint> tileSpacing_, std::shared_ptr<OrbPoint> border_) {
    // A collection with neither a region nor an atlas frame never matches.
    if (!region && !atlasFrame) return false;
    // With an atlas frame, the frame's rectangle stands for the region passed.
    if (atlasFrame_) region_ = atlasFrame_->frame;
    // A missing region means the whole parent, which is how fromGraphic fills a missing region.
    if (!region_) {
        const auto p = get_parent();
        region_ = OrbRect::weak(0, 0, p ? p->width : 0, p ? p->height : 0);
    }
    if (!tileSpacing_) tileSpacing_ = OrbPoint::weak(0, 0);
    if (!border_) border_ = OrbPoint::weak(0, 0);
    // Atlas frames are compared by identity, not by rectangle.
    if (atlasFrame != atlasFrame_) return false;

    bool same = rectEquals(region, region_);
    region_->putWeak();
    if (!same) return false;
    same = pointEquals(tileSize, tileSize_);
    // A null tile size is compared as null and has nothing to return to a pool.
    if (tileSize_) tileSize_->putWeak();
    if (!same) return false;
    same = pointEquals(tileSpacing, tileSpacing_);
    tileSpacing_->putWeak();
    if (!same) return false;
    same = pointEquals(border, border_);
    border_->putWeak();
    return same;
}

void OrbTileFrames::destroy() {
    // The frames are destroyed first, and then the objects the collection took over in fromGraphic
    // are released.
    OrbFramesCollection::destroy();
    atlasFrame = nullptr;
    region = OrbDestroyUtil::put(region);
    tileSize = OrbDestroyUtil::put(tileSize);
    tileSpacing = OrbDestroyUtil::put(tileSpacing);
}

RUNTIME_REGISTRATION(orb_graphics_frames_OrbTileFrames) {
    runtime::Type::define<OrbTileFrames>("orb.graphics.frames.OrbTileFrames")
        .field("numRows", &OrbTileFrames::numRows)
        .field("numCols", &OrbTileFrames::numCols)
        .field("region", &OrbTileFrames::region)
        .field("tileSize", &OrbTileFrames::tileSize)
        .field("tileSpacing", &OrbTileFrames::tileSpacing);
}

}  // namespace orb::graphics::frames
