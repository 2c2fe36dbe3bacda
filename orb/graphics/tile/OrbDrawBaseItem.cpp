#include "orb/graphics/tile/OrbDrawBaseItem.h"

#include "orb/graphics/OrbGraphic.h"

namespace orb::graphics::tile {

int OrbDrawBaseItem::drawCalls = 0;

OrbDrawBaseItem::~OrbDrawBaseItem() {
    std::shared_ptr<OrbDrawBaseItem> link = std::move(nextTyped);
    while (link && link.use_count() == 1) link = std::move(link->nextTyped);
}

void OrbDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void OrbDrawBaseItem::render(OrbCamera&) { ++drawCalls; }

}  // namespace orb::graphics::tile
