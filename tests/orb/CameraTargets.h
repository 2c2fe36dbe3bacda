#pragma once
// A camera's render target as its own class, for tests that look at the
// state a render method keeps (the tile method's draw stack and free lists,
// the blit method's nodes and view matrix), and the canvas the tile target
// hands its batches to draw on. A camera of the other method fails the
// test with std::bad_cast.
#include "orb/OrbBlitTarget.h"
#include "orb/OrbCamera.h"
#include "orb/OrbTileTarget.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"

namespace orb::testing {

inline OrbTileTarget& tileTarget(const OrbCamera& c) { return dynamic_cast<OrbTileTarget&>(*c.renderTarget); }
inline OrbBlitTarget& blitTarget(const OrbCamera& c) { return dynamic_cast<OrbBlitTarget&>(*c.renderTarget); }

// The camera's canvas and smoothing, as its tile target renders a batch
// (no graphics where the camera has no canvas, under the blit method).
inline graphics::tile::OrbDrawCanvas drawCanvas(const OrbCamera& c) {
    return {.graphics = c.canvas() ? c.canvas()->get_graphics().get() : nullptr, .smoothing = c.antialiasing};
}

}  // namespace orb::testing
