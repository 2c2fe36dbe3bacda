#pragma once
// A substate's background under the tile render method: a one-pixel sprite
// whose pixel holds the background colour, stretched over the visible area of
// each of its cameras (the default cameras) when drawn.
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"

namespace orb::system {

class OrbBGSprite : public OrbSprite {
    ORB_CLASS(OrbBGSprite, OrbSprite)

    void construct();

    // The sprite's own position, scale and flags play no part.
    void draw() override;
};

}  // namespace orb::system
