#pragma once
// A cloud of the sky's background and foreground layers: one of nine images
// with a bluish tint of its own, outside every collision test. Once it has
// passed the left edge completely it jumps to twice the screen's width, so a
// layer of clouds scrolls forever.
#include <array>

#include "orb/OrbSprite.h"

namespace game {

class Cloud : public orb::OrbSprite {
    ORB_CLASS(Cloud, orb::OrbSprite)

    static const std::array<const char*, 9> CLOUD_SPR;

    // A random image at (0, 0), then a random tint.
    void construct();

    // Alive again with a new tint; the image stays.
    void revive() override;
    void update(double elapsed) override;

    // Red, green and blue offsets drawn in that order from the shared
    // generator: red -39..0, green 19..57, blue 56..92.
    void tint();
};

}  // namespace game
