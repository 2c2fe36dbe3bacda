#pragma once
// The kinds of draw item a camera's draw stack holds.
namespace orb::graphics::tile {

enum class OrbDrawItemType {
    // A batch of quads (OrbDrawQuadsItem).
    TILES = 0,
    // A batch of triangles (OrbDrawTrianglesItem).
    TRIANGLES = 1,
};

}  // namespace orb::graphics::tile
