#include "orb/graphics/tile/OrbDrawQuadsItem.h"

#include "orb/OrbCamera.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/tile/OrbDrawItemShading.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "orb/math/OrbMatrix.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/geom/ColorTransform.h"

namespace orb::graphics::tile {

void OrbDrawQuadsItem::construct() {
    OrbDrawBaseItem::construct();
    type = OrbDrawItemType::TILES;
}

void OrbDrawQuadsItem::addQuad(const frames::OrbFrame& frame, const math::OrbMatrix& matrix,
                               const stagekit::geom::ColorTransform* transform) {
    const auto& r = *frame.frame;
    rects.insert(rects.end(), {r.x, r.y, r.width, r.height});
    transforms.insert(transforms.end(), {matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty});
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    alphas.insert(alphas.end(), {alpha, alpha, alpha, alpha});
    if (!colored && !hasColorOffsets) return;
    if (!colorMultipliers) colorMultipliers.emplace();
    if (!colorOffsets) colorOffsets.emplace();
    double rm = 1, gm = 1, bm = 1, ro = 0, go = 0, bo = 0, ao = 0;
    if (transform) {
        rm = transform->redMultiplier;
        gm = transform->greenMultiplier;
        bm = transform->blueMultiplier;
        ro = transform->redOffset;
        go = transform->greenOffset;
        bo = transform->blueOffset;
        ao = transform->alphaOffset;
    }
    for (int v = 0; v < 4; ++v) {
        colorMultipliers->insert(colorMultipliers->end(), {rm, gm, bm, 1.0});
        colorOffsets->insert(colorOffsets->end(), {ro, go, bo, ao});
    }
}

void OrbDrawQuadsItem::render(OrbCamera& camera) {
    if (rects.empty()) return;
    auto s = prepareShading(*this, shader, camera, alphas, colorMultipliers, colorOffsets);
    if (!s) return;
    auto& g = *camera.canvas->get_graphics();
    g.overrideBlendMode(blend);
    g.beginShaderFill(s);
    g.drawQuads(rects, nullptr, &transforms);
    OrbDrawBaseItem::render(camera);
}

void OrbDrawQuadsItem::reset() {
    OrbDrawBaseItem::reset();
    rects.clear();
    transforms.clear();
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace orb::graphics::tile
