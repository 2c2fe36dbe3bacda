#pragma once
// A batch of textured triangles of one graphic, drawn with one drawTriangles
// call on the canvas the tile target hands over, through the graphics shader. The engine adds no
// triangles itself: a producer writes the public buffers directly (two
// numbers per vertex in `vertices` and `uvtData`, three indices per
// triangle, one alpha and, for coloured batches, four multipliers and four
// offsets per vertex) and may use the three cursors as its write positions.
#include <memory>
#include <optional>
#include <vector>

#include "orb/graphics/tile/OrbDrawBaseItem.h"

namespace orb::graphics::tile {

class OrbGraphicsShader;

class OrbDrawTrianglesItem : public OrbDrawBaseItem {
    ORB_CLASS(OrbDrawTrianglesItem, OrbDrawBaseItem)

    void construct();

    // Whole triangles in `indices` (a trailing partial one does not count).
    int get_numTriangles() const { return static_cast<int>(indices.size() / 3); }
    // Draws every triangle with one call, both windings, texture coordinates
    // repeating; nothing on a canvas without graphics (the blit render method
    // has none), without a whole triangle, or when the graphic has lost its
    // bitmap or shader.
    void render(const OrbDrawCanvas& canvas) override;
    void reset() override;

    // Null: the shader of `graphics`.
    std::shared_ptr<OrbGraphicsShader> shader;
    std::vector<double> alphas;
    std::optional<std::vector<double>> colorMultipliers;
    std::optional<std::vector<double>> colorOffsets;
    std::vector<double> vertices;
    std::vector<int> indices;
    std::vector<double> uvtData;
    // One colour per vertex; not passed on by render.
    std::vector<int> colors;
    int verticesPosition = 0;
    int indicesPosition = 0;
    int colorsPosition = 0;
};

}  // namespace orb::graphics::tile
