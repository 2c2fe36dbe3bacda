#include "orb/graphics/tile/OrbDrawBaseItem.h"

#include "orb/graphics/OrbGraphic.h"

namespace orb::graphics::tile {

int OrbDrawBaseItem::drawCalls = 0;

void OrbDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void OrbDrawBaseItem::render(OrbCamera&) { ++drawCalls; }

int OrbDrawBaseItem::blendToInt(stagekit::display::OptBlendMode) { return 0; }

}  // namespace orb::graphics::tile
