/*
 * Sets up a tile block as a sprite at the given position with a blank graphic of the given size,
 * inactive, immovable and not moving; destroy releases tileSprite before the sprite itself.
 */
#include "orb/tile/OrbTileblock.h"

#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::tile {

void OrbTileblock::construct(int x_, int y_, int width_, int height_) {
    OrbSprite::construct(x_, y_);
    makeGraphic(width_, height_, 0, true);
    set_active(false);
    set_immovable(true);
    set_moves(false);
}

void OrbTileblock::destroy() {
    tileSprite = util::OrbDestroyUtil::destroy(tileSprite);
    OrbSprite::destroy();
}

RUNTIME_REGISTRATION(orb_tile_OrbTileblock) { runtime::Type::define<OrbTileblock>("orb.tile.OrbTileblock"); }

}  // namespace orb::tile
