#pragma once
// What a draw needs besides the frame and the camera it goes to: the matrix
// from the frame's pixels to the view, the colour transform, the blend mode,
// smoothing and the shader. A drawable fills one on the stack for each draw
// and hands it by reference; nothing in it is owned, so it lives no longer
// than the call:
//
//   camera->drawPixels(frame, pixels, {.matrix = m, .transform = ct, .blend = blend});
//   camera->copyPixels(frame, pixels, &rect, point, {.transform = ct, .blend = blend});
//
// Fields left out take the defaults of a plain draw: no colour transform,
// the normal blend, no smoothing, the stock shader. copyPixels places its
// frame at a point and reads all but the matrix, which a draw there leaves
// out (the identity); drawPixels always gives one.
#include <memory>

#include "stagekit/display/BlendMode.h"

namespace stagekit::geom {
class ColorTransform;
}  // namespace stagekit::geom

namespace orb {

namespace math {
class OrbMatrix;
}
namespace graphics::tile {
class OrbGraphicsShader;
}

struct OrbDrawStates {
    using ShaderRef = std::shared_ptr<graphics::tile::OrbGraphicsShader>;

    // The null shader the defaults point at.
    static const ShaderRef& noShader() {
        static const ShaderRef none;
        return none;
    }

    // The identity the matrix is when left out (defined with the matrix, in
    // orb/math/OrbMatrix.cpp).
    static const math::OrbMatrix& noMatrix();

    // From the drawn pixels to the view.
    const math::OrbMatrix& matrix = noMatrix();
    // Null for none.
    const stagekit::geom::ColorTransform* transform = nullptr;
    stagekit::display::OptBlendMode blend = std::nullopt;
    bool smoothing = false;
    // The caller's shader (null for the stock one), read during the call;
    // a batch that keeps it takes its own reference.
    const ShaderRef& shader = noShader();
};

}  // namespace orb
