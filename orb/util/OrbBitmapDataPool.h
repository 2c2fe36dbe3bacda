#pragma once
// A short most-recently-returned-first list of scratch bitmaps, so that
// repeated pixel tests reuse bitmaps instead of making new ones. A bitmap in
// the pool belongs to the pool; get hands it to the caller, put takes it
// back, and the oldest is disposed when a put finds the pool full.
#include <cstdint>
#include <memory>
#include <optional>

#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {
class BitmapData;
}

namespace orb::util {

class OrbBitmapDataPoolNode {
public:
    OrbBitmapDataPoolNode(std::shared_ptr<stagekit::display::BitmapData> bmd, OrbBitmapDataPoolNode* prev,
                          std::shared_ptr<OrbBitmapDataPoolNode> next)
        : bmd(std::move(bmd)), prev(prev), next(std::move(next)) {}

    std::shared_ptr<stagekit::display::BitmapData> bmd;
    OrbBitmapDataPoolNode* prev;
    std::shared_ptr<OrbBitmapDataPoolNode> next;
};

class OrbBitmapDataPool {
public:
    using Bitmap = std::shared_ptr<stagekit::display::BitmapData>;

    // The most recently returned bitmap that is at least w x h (exactly, with
    // exactSize) and of the same transparency, else a new one. With a fill
    // colour the requested top-left area is filled; without one a pooled
    // bitmap keeps its pixels and a new one is opaque white.
    static Bitmap get(int w, int h, bool transparent = true,
                      std::optional<std::uint32_t> fillColor = std::nullopt, bool exactSize = false);
    // Takes the bitmap back. A null bitmap, or one already in the pool, is
    // refused (it would otherwise be handed to two callers).
    static void put(const Bitmap& bmd);

    static int maxLength;
    static int length;
    static std::shared_ptr<OrbBitmapDataPoolNode> _head;
    static OrbBitmapDataPoolNode* _tail;
    static stagekit::geom::Rectangle _rect;
};

}  // namespace orb::util
