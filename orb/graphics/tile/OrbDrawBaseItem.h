#pragma once
// One batch of a camera's draw stack under the tile render method: the
// textured primitives of one graphic drawn with equal settings, issued with a
// single platform draw call. Items live for the whole run: the tile target
// takes one from the free list of its kind (or makes one), fills it during
// the frame's draw, renders it onto the canvas it hands over, and parks it
// again when it clears its stack. An item knows nothing of cameras.
//
// Links: `next` is the stack's drawing order of this frame (oldest first; it
// does not own), `nextTyped` the chain of items of the same kind: this
// frame's items newest first, or the free list while the item is parked.
#include <memory>
#include <optional>

#include "orb/OrbClass.h"
#include "orb/graphics/tile/OrbDrawItemType.h"
#include "stagekit/display/BlendMode.h"

namespace stagekit::display {
class Graphics;
}
namespace orb::graphics {
class OrbGraphic;
}

namespace orb::graphics::tile {

// What a batch is drawn on: the graphics of the camera's canvas (null where
// there is none, as under the blit method: nothing is drawn then) and
// whether the camera smooths everything drawn to it.
struct OrbDrawCanvas {
    stagekit::display::Graphics* graphics = nullptr;
    bool smoothing = false;
};

class OrbDrawBaseItem {
    ORB_CLASS(OrbDrawBaseItem, void)

    // Releases a chain behind this item one link at a time (a long free
    // list would otherwise be destroyed by one deep recursion).
    virtual ~OrbDrawBaseItem();
    void construct() {}

    // Clears the graphic, the smoothing flag and both links. The colour
    // flags, the blend and the kind are kept (the target sets them again).
    virtual void reset();
    // Counts one draw call; the kinds draw onto the canvas first and then
    // call this.
    virtual void render(const OrbDrawCanvas& canvas);

    // Hints for a render loop, which reaches each batch's chain of objects
    // (its graphic, the graphic's bitmap and shader, the shader's parameters
    // and lighter variants) one link after another; the frame's draw did not
    // touch them. Each asks for the next link, so a loop calls them a few
    // items ahead, the first furthest ahead.
    void prefetchGraphic() const;
    void prefetchGraphicParts() const;
    void prefetchShading() const;

    // The integer code of a blend mode: 0 for every mode, so `blend` is what
    // tells two items apart.
    static int blendToInt(stagekit::display::OptBlendMode) { return 0; }

    // Items rendered since the frame loop last set it to 0.
    static int drawCalls;

    std::shared_ptr<OrbDrawBaseItem> nextTyped;
    OrbDrawBaseItem* next = nullptr;
    std::shared_ptr<OrbGraphic> graphics;
    bool antialiasing = false;
    // A colour transform with a red, green or blue multiplier other than 1.
    bool colored = false;
    // A colour transform with a red, green, blue or alpha offset other than 0.
    bool hasColorOffsets = false;
    int blending = 0;
    // Absent: normal blending.
    stagekit::display::OptBlendMode blend;
    // Set by each kind's construct.
    std::optional<OrbDrawItemType> type;
};

}  // namespace orb::graphics::tile
