/*
 * Base for draw items held in linked chains. render counts each call in the shared drawCalls
 * total. The prefetch helpers only hint the processor to load the graphic's bitmap and shader
 * ahead of use. They change nothing, and with no graphic they do nothing.
 */
#include "orb/graphics/tile/OrbDrawBaseItem.h"

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "stagekit/display/BitmapData.h"

namespace orb::graphics::tile {

int OrbDrawBaseItem::drawCalls = 0;

OrbDrawBaseItem::~OrbDrawBaseItem() {
    // Links owned only by this chain are detached one by one, so destroying a long chain runs in a
    // loop instead of nesting one destructor per link; the loop stops at a link someone else still
    // holds.
    std::shared_ptr<OrbDrawBaseItem> link = std::move(nextTyped);
    while (link && link.use_count() == 1) link = std::move(link->nextTyped);
}

void OrbDrawBaseItem::reset() {
    graphics = nullptr;
    antialiasing = false;
    nextTyped = nullptr;
    next = nullptr;
}

void OrbDrawBaseItem::render(const OrbDrawCanvas&) { ++drawCalls; }

void OrbDrawBaseItem::prefetchGraphic() const {
    if (const auto* g = graphics.get()) {
        __builtin_prefetch(&g->bitmap);
        __builtin_prefetch(&g->shader);
    }
}

void OrbDrawBaseItem::prefetchGraphicParts() const {
    const auto* g = graphics.get();
    if (!g) return;
    if (const auto* b = g->bitmap.get()) __builtin_prefetch(b);
    if (const auto* s = g->shader.get()) s->prefetchFields();
}

void OrbDrawBaseItem::prefetchShading() const {
    const auto* g = graphics.get();
    if (!g) return;
    if (const auto* s = g->shader.get()) s->prefetchParts();
}

}  // namespace orb::graphics::tile
