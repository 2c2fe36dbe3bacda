/*
 * Sets the triangle kind and draws a batch. prepareShading picks and loads the shader with its
 * wrap set to repeat, and loadArrays copies the alphas and colour arrays into it. One shader fill
 * around drawTriangles then draws the batch. reset empties the buffers and cursors for the item's
 * next use.
 */
#include "orb/graphics/tile/OrbDrawTrianglesItem.h"

#include "orb/graphics/tile/OrbDrawItemShading.h"
#include "stagekit/display/Graphics.h"

namespace orb::graphics::tile {

void OrbDrawTrianglesItem::construct() {
    OrbDrawBaseItem::construct();
    type = OrbDrawItemType::TRIANGLES;
}

void OrbDrawTrianglesItem::render(const OrbDrawCanvas& canvas) {
    if (get_numTriangles() < 1) return;
    // There are two numbers per vertex, so 12 numbers give 6 vertices; the lighter variant without
    // alphas is chosen only when there are at least that many alphas and all are 1.
    auto s = prepareShading(*this, shader, canvas, vertices.size() / 2, alphas, true);
    if (!s) return;
    loadArrays(*s, *this, alphas, colorMultipliers, colorOffsets);
    auto& g = *canvas.graphics;
    g.overrideBlendMode(blend);
    g.beginShaderFill(s);
    g.drawTriangles(vertices, &indices, &uvtData, stagekit::display::TriangleCulling::NONE);
    g.endFill();
    releaseShading(*s);
    OrbDrawBaseItem::render(canvas);
}

void OrbDrawTrianglesItem::reset() {
    OrbDrawBaseItem::reset();
    vertices.clear();
    indices.clear();
    uvtData.clear();
    colors.clear();
    verticesPosition = 0;
    indicesPosition = 0;
    colorsPosition = 0;
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace orb::graphics::tile
