#include "orb/graphics/tile/OrbDrawQuadsItem.h"

#include <algorithm>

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

namespace {

// What one quad writes into rects, transforms and alphas, read in full
// before the first write so that no value is read twice (and no grow's
// zeros are stored ahead of them).
struct QuadValues {
    double rect[4];
    double matrix[6];
    double alpha;

    QuadValues(const frames::OrbFrame& frame, const math::OrbMatrix& m,
               const stagekit::geom::ColorTransform* transform)
        : rect{frame.frame->x, frame.frame->y, frame.frame->width, frame.frame->height},
          matrix{m.a, m.b, m.c, m.d, m.tx, m.ty},
          alpha(transform ? transform->alphaMultiplier : 1.0) {}

    void write(double* r, double* t, double* a) const {
        std::copy_n(rect, 4, r);
        std::copy_n(matrix, 6, t);
        std::fill_n(a, 4, alpha);
    }
};

}  // namespace

void OrbDrawQuadsItem::addQuad(const frames::OrbFrame& frame, const math::OrbMatrix& matrix,
                               const stagekit::geom::ColorTransform* transform) {
    if (colored || hasColorOffsets || _quadRoom == 0) {
        addQuadGrowing(frame, matrix, transform);
        return;
    }
    // A plain batch whose arrays have room in storage of their own: no
    // check per array.
    const QuadValues q(frame, matrix, transform);
    --_quadRoom;
    double* r = rects.growWithin(4);
    double* t = transforms.growWithin(6);
    q.write(r, t, alphas.growWithin(4));
}

void OrbDrawQuadsItem::addQuadGrowing(const frames::OrbFrame& frame, const math::OrbMatrix& matrix,
                                      const stagekit::geom::ColorTransform* transform) {
    const QuadValues q(frame, matrix, transform);
    double* r = rects.grow(4);
    double* t = transforms.grow(6);
    q.write(r, t, alphas.grow(4));
    const bool plain = !colored && !hasColorOffsets;
    // The quads the three arrays take next without a check, in storage each
    // holds alone; a coloured batch grows its colour arrays as well and
    // always comes this way.
    _quadRoom = plain ? std::min({rects.spare() / 4, transforms.spare() / 6, alphas.spare() / 4}) : 0;
    if (plain) return;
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
    // The commands share the arrays from here on: the next quad checks them.
    _quadRoom = 0;
    g.shaderQuads(s, rects, transforms, given);
    releaseShading(*s);
    OrbDrawBaseItem::render(canvas);
}

void OrbDrawQuadsItem::reset() {
    OrbDrawBaseItem::reset();
    _quadRoom = 0;
    rects.clear();
    transforms.clear();
    alphas.clear();
    if (colorMultipliers) colorMultipliers->clear();
    if (colorOffsets) colorOffsets->clear();
}

}  // namespace orb::graphics::tile
