#include "orb/graphics/tile/OrbDrawQuadsItem.h"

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
    // Every value is read before the first write: with no load between a
    // grow and the writes into its room, the compiler drops grow's zeros.
    const auto& r = *frame.frame;
    const double rx = r.x, ry = r.y, rw = r.width, rh = r.height;
    const double a = matrix.a, b = matrix.b, c = matrix.c, d = matrix.d, tx = matrix.tx, ty = matrix.ty;
    const double alpha = transform ? transform->alphaMultiplier : 1.0;
    double* p = rects.grow(4);
    p[0] = rx;
    p[1] = ry;
    p[2] = rw;
    p[3] = rh;
    p = transforms.grow(6);
    p[0] = a;
    p[1] = b;
    p[2] = c;
    p[3] = d;
    p[4] = tx;
    p[5] = ty;
    p = alphas.grow(4);
    p[0] = p[1] = p[2] = p[3] = alpha;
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
    // The same values at each of the four corners.
    double* m = colorMultipliers->grow(16);
    double* o = colorOffsets->grow(16);
    for (int v = 0; v < 4; ++v, m += 4, o += 4) {
        m[0] = rm;
        m[1] = gm;
        m[2] = bm;
        m[3] = 1.0;
        o[0] = ro;
        o[1] = go;
        o[2] = bo;
        o[3] = ao;
    }
}

void OrbDrawQuadsItem::render(const OrbDrawCanvas& canvas) {
    if (rects.empty()) return;
    auto s =
        prepareShading(*this, shader, canvas, static_cast<std::size_t>(numQuads()) * 4, alphas.span(), false);
    if (!s) return;
    auto& g = *canvas.graphics;
    g.overrideBlendMode(blend);
    // The arrays go to the commands as they are, shared rather than copied;
    // the colour arrays only for a batch with a colour transform.
    const bool colorTransform = colored || hasColorOffsets;
    const stagekit::display::ShaderSnapshot::Given given[] = {
        {"alpha", &alphas},
        {"colorMultiplier", colorTransform && colorMultipliers ? &*colorMultipliers : nullptr},
        {"colorOffset", colorTransform && colorOffsets ? &*colorOffsets : nullptr},
    };
    g.shaderQuads(s, rects, transforms, given);
    releaseShading(*s);
    OrbDrawBaseItem::render(canvas);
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
