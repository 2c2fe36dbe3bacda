#pragma once
// A batch of textured quads of one graphic, drawn with one drawQuads call on
// the canvas the tile target hands over, through the graphics shader. Per quad it holds the
// frame's rectangle in the graphic's bitmap (4 numbers), the matrix from the
// frame's pixels to the canvas (6), the quad's alpha once per vertex (4) and,
// for batches with a colour transform, per vertex the multipliers (r, g, b,
// 1) and the offsets (r, g, b, a): 16 numbers each.
//
// The buffers are shared arrays: render hands them to the canvas's recorded
// commands without copying them, and the renderer builds the vertices
// straight from them. reset() empties the buffers but keeps their storage
// (taken back once the canvas has dropped its commands), so a steady scene
// fills the same memory frame after frame.
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orb/OrbDrawStates.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "stagekit/display/SharedArray.h"
#include "stagekit/geom/ColorTransform.h"

namespace orb::math {
class OrbMatrix;
}
namespace orb::graphics::frames {
class OrbFrame;
}
namespace orb::graphics::tile {

class OrbGraphicsShader;

class OrbDrawQuadsItem : public OrbDrawBaseItem {
    ORB_CLASS(OrbDrawQuadsItem, OrbDrawBaseItem)

    void construct();

    // Appends one quad: the frame's rectangle, the matrix, the transform's
    // alpha multiplier (1 without one) and, when the batch is coloured, the
    // transform's multipliers and offsets (identity without one).
    void addQuad(const frames::OrbFrame& frame, const math::OrbMatrix& matrix,
                 const stagekit::geom::ColorTransform* transform = nullptr);
    // Draws every quad with one call; an empty batch, or one whose graphic
    // has lost its bitmap or shader (destroyed), draws nothing and counts
    // no call; so does a canvas without graphics.
    void render(const OrbDrawCanvas& canvas) override;
    void reset() override;

    // The two colour tests of a draw's transform that key a batch
    // (`colored`, `hasColorOffsets`); no transform counts as neither. They
    // give what OrbColorTransformUtil::hasRGBMultipliers and hasRGBAOffsets
    // give, on the numbers' bits, without a branch per number: exactly 1.0
    // has one bit pattern, so a multiplier other than 1 (NaN too) has other
    // bits; 0.0 and -0.0 differ only in the sign bit, which the shift drops,
    // so an offset other than 0 (NaN too) leaves a bit.
    static bool coloredBy(const stagekit::geom::ColorTransform* t) {
        if (!t) return false;
        constexpr auto one = std::bit_cast<std::uint64_t>(1.0);
        return ((std::bit_cast<std::uint64_t>(t->redMultiplier) ^ one) |
                (std::bit_cast<std::uint64_t>(t->greenMultiplier) ^ one) |
                (std::bit_cast<std::uint64_t>(t->blueMultiplier) ^ one)) != 0;
    }
    static bool colorOffsetsBy(const stagekit::geom::ColorTransform* t) {
        if (!t) return false;
        return ((std::bit_cast<std::uint64_t>(t->redOffset) | std::bit_cast<std::uint64_t>(t->greenOffset) |
                 std::bit_cast<std::uint64_t>(t->blueOffset) | std::bit_cast<std::uint64_t>(t->alphaOffset))
                << 1) != 0;
    }

    // Whether the batch's settings, all but its graphic, are those of a
    // draw with these states (its matrix aside): only then may it take
    // another quad.
    bool takes(const OrbDrawStates& states) const {
        return colored == coloredBy(states.transform) &&
               hasColorOffsets == colorOffsetsBy(states.transform) && blending == blendToInt(states.blend) &&
               blend == states.blend && antialiasing == states.smoothing && shader == states.shader;
    }

    // Quads held.
    int numQuads() const { return static_cast<int>(rects.size() / 4); }

    // Null: the shader of `graphics`.
    std::shared_ptr<OrbGraphicsShader> shader;
    stagekit::display::SharedArray<double> rects;
    stagekit::display::SharedArray<double> transforms;
    stagekit::display::SharedArray<double> alphas;
    // Made by the first quad of a coloured batch.
    std::optional<stagekit::display::SharedArray<double>> colorMultipliers;
    std::optional<stagekit::display::SharedArray<double>> colorOffsets;

private:
    // addQuad by way of the arrays' checked grow, for a coloured batch or
    // when the room below is used up; works out the room again.
    [[gnu::noinline]] void addQuadGrowing(const frames::OrbFrame& frame, const math::OrbMatrix& matrix,
                                          const stagekit::geom::ColorTransform* transform);

    // Quads that rects, transforms and alphas take without a check of their
    // storage, as the last check found: room in storage each holds alone.
    // Only addQuad grows the arrays and only render shares them, and both
    // (and reset) keep it true. Plain batches only.
    std::size_t _quadRoom = 0;
};

}  // namespace orb::graphics::tile
