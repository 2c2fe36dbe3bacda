#pragma once
// How cameras render: batched textured quads (an OpenGL window) or copies
// into each camera's bitmap.
namespace orb {

enum class OrbRenderMethod { DRAW_TILES = 0, BLITTING = 1 };

}  // namespace orb
