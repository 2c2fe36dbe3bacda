#pragma once
// The kind of a frame: REGULAR has pixels to draw, EMPTY has nothing to draw
// (a sprite skips it).
namespace orb::graphics::frames {

struct OrbFrameKind {
    static constexpr int REGULAR = 0;
    static constexpr int EMPTY = 2;
};

}  // namespace orb::graphics::frames
