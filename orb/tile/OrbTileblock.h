#pragma once
// A still, solid block of level geometry: a sprite with a blank transparent
// graphic of its own size that is never updated and never moves.
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"

namespace orb::tile {

class OrbTileblock : public OrbSprite {
    ORB_CLASS(OrbTileblock, OrbSprite)

    void construct(int x = 0, int y = 0, int width = 0, int height = 0);
    void destroy() override;

    // A sprite the block owns and destroys with itself.
    std::shared_ptr<OrbSprite> tileSprite;
};

}  // namespace orb::tile
