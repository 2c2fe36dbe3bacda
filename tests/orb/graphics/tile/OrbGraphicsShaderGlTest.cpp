// The engine's quad shader on the GL renderer: one quad per colour case,
// drawn over black and over white, read back from the off-screen frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "native/gl/HiddenContext.h"
#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "tests/support/gl/HiddenGl.h"

using orb::graphics::tile::OrbGraphicsShader;
using namespace stagekit::display;

namespace {

// A premultiplied colour with components 0..1, as 0xAARRGGBB bytes.
struct Premul {
    double r, g, b, a;
};

// The offsets are in 0..255 units, so 255 adds 1.0 to a channel. The three multipliers scale red,
// green and blue; the alpha multiplier is fixed at 1 in SetUp. The batch alpha goes to all four
// vertices, and expected is the premultiplied result.
struct ColorCase {
    const char* name;
    Premul texel;
    double batchAlpha;
    bool hasTransform;
    bool colored;
    double mr, mg, mb;
    double offR, offG, offB, offA;
    Premul expected;
};

// As an example, ColouredUnderBatchAlpha takes texel (1,1,0.5,1), halves red to (0.5,1,0.5,1),
// then applies batch alpha 0.5 to get (0.25,0.5,0.25,0.5). The last case shows that without a
// transform, neither the batch alpha nor the offset is applied.
const ColorCase kCases[] = {
    {"TransparentTexelStaysTransparentUnderAlphaOffset",
     {0, 0, 0, 0},
     1,
     true,
     true,
     1,
     1,
     1,
     0,
     0,
     0,
     200,
     {0, 0, 0, 0}},
    {"RedClampedAtOneBeforePremultiplying",
     {0.5, 0.25, 0, 0.5},
     1,
     true,
     true,
     2,
     1,
     1,
     0,
     0,
     0,
     0,
     {0.5, 0.25, 0, 0.5}},
    {"Offset255AddsOne", {0.2, 0.2, 0.2, 1}, 1, true, true, 1, 1, 1, 255, 0, 0, 0, {1, 0.2, 0.2, 1}},
    {"OffsetMinus255SubtractsOne", {1, 1, 1, 1}, 1, true, true, 1, 1, 1, 0, -255, 0, 0, {1, 0, 1, 1}},
    {"AlphaBroughtToZeroIsTransparent", {1, 1, 1, 1}, 1, true, true, 1, 1, 1, 0, 0, 0, -255, {0, 0, 0, 0}},
    {"BatchAlphaHalvesAllFour",
     {0.8, 0.4, 0.2, 0.8},
     0.5,
     true,
     false,
     1,
     1,
     1,
     0,
     0,
     0,
     0,
     {0.4, 0.2, 0.1, 0.4}},
    {"ColouredUnderBatchAlpha",
     {1, 1, 0.5, 1},
     0.5,
     true,
     true,
     0.5,
     1,
     1,
     0,
     0,
     0,
     0,
     {0.25, 0.5, 0.25, 0.5}},
    {"WithoutTransformTheTexelPassesUnchanged",
     {0.6, 0.3, 0, 0.6},
     0.25,
     false,
     true,
     0,
     0,
     0,
     255,
     0,
     0,
     0,
     {0.6, 0.3, 0, 0.6}},
};
constexpr int kCount = sizeof(kCases) / sizeof(kCases[0]);
// Each case is drawn as an 8 by 8 pixel cell, side by side, so the stage is kCount*kCell wide and
// one cell high.
constexpr int kCell = 8;

// setPixel32 takes straight ARGB, so the premultiplied components are divided by alpha and
// rounded. Zero alpha returns 0 to avoid dividing by zero. For example, {0.5,0.25,0,0.5} gives
// a=128, r=255, g=128, b=0, which is 0x80FF8000.
std::uint32_t unpremultiplied(const Premul& p) {
    auto byte = [](double v) { return static_cast<std::uint32_t>(v * 255 + 0.5); };
    if (p.a == 0) return 0;
    return byte(p.a) << 24 | byte(p.r / p.a) << 16 | byte(p.g / p.a) << 8 | byte(p.b / p.a);
}

// This pulls one 8-bit channel out of ARGB, with shift 24, 16, 8 or 0 for alpha, red, green or
// blue.
int channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

class OrbGraphicsShaderGl : public ::testing::Test {
protected:
    void SetUp() override {
        ORB_WITH_GL(context = gltest::hiddenContext());
        stage = Stage::create(nullptr, kCount * kCell, kCell);
        renderer = std::make_shared<stagekit::render::GlStageRenderer>();
        // Texel i of the bitmap is case i's texel.
        texels = std::make_shared<BitmapData>(kCount, 1, true, 0);
        for (int i = 0; i < kCount; ++i) texels->setPixel32(i, 0, unpremultiplied(kCases[i].texel));
        shape = std::make_shared<Shape>();
        stage->addChild(shape);
        // One shader object refilled for every case, as the draw items do.
        auto shader = OrbGraphicsShader::make();
        auto& g = *shape->get_graphics();
        for (int i = 0; i < kCount; ++i) {
            const auto& c = kCases[i];
            shader->bitmap->input = texels;
            // NEAREST sampling makes each quad show exactly its own texel, with no blending from
            // neighbouring texels.
            shader->bitmap->filter = ShaderFilter::NEAREST;
            shader->alpha->value = std::vector<double>(4, c.batchAlpha);
            std::vector<double> mult, off;
            for (int v = 0; v < 4; ++v) {
                // Each of the quad's four vertices gets the same multiplier (alpha multiplier 1)
                // and the same offsets.
                mult.insert(mult.end(), {c.mr, c.mg, c.mb, 1});
                off.insert(off.end(), {c.offR, c.offG, c.offB, c.offA});
            }
            shader->colorMultiplier->value = mult;
            shader->colorOffset->value = off;
            shader->hasTransform->value = std::vector<bool>{c.hasTransform};
            shader->hasColorTransform->value = std::vector<bool>{c.colored};
            g.beginShaderFill(shader);
            // The source rectangle is the single texel i: x=i, y=0, 1 wide and 1 high.
            const std::vector<double> rects{double(i), 0, 1, 1};
            // The matrix (a,b,c,d,tx,ty) scales the 1-texel quad to kCell and moves it to cell i.
            const std::vector<double> transforms{kCell, 0, 0, kCell, double(i * kCell), 0};
            g.drawQuads(rects, nullptr, &transforms);
        }
    }

    // The frame's pixel in the middle of case i's cell over a background.
    std::uint32_t drawn(int i, std::uint32_t background) {
        // The background changes between the two reads while the drawn quads stay the same, so
        // each call re-renders the whole stage.
        stage->color = background;
        renderer->render(*stage, nullptr);
        // The sample is taken from the middle of the cell, away from the edges of the quad.
        return renderer->pixel(i * kCell + kCell / 2, kCell / 2);
    }

    std::unique_ptr<native::gl::HiddenContext> context;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<stagekit::render::GlStageRenderer> renderer;
    std::shared_ptr<BitmapData> texels;
    std::shared_ptr<Shape> shape;
};

TEST_F(OrbGraphicsShaderGl, PremultipliedArithmeticOfEachColourCase) {
    for (int i = 0; i < kCount; ++i) {
        const auto& c = kCases[i];
        SCOPED_TRACE(c.name);
        // Over black the frame shows the premultiplied colour itself; over
        // white, colour + (1 - alpha), which gives the alpha.
        const std::uint32_t onBlack = drawn(i, 0x000000);
        const std::uint32_t onWhite = drawn(i, 0xFFFFFF);
        const double want[3] = {c.expected.r, c.expected.g, c.expected.b};
        for (int k = 0; k < 3; ++k) {
            const int shift = 16 - 8 * k;
            // A tolerance of 3 bytes absorbs rounding in the texel upload and the blending.
            EXPECT_NEAR(channel(onBlack, shift), want[k] * 255, 3) << "channel " << k;
            // For example, ColouredUnderBatchAlpha's red over white is 0.25 + (1 - 0.5) = 0.75,
            // about 191.
            EXPECT_NEAR(channel(onWhite, shift), (want[k] + 1 - c.expected.a) * 255, 3) << "channel " << k;
        }
    }
    // Each case's shader fill counts as its own draw call, for kCount in all.
    EXPECT_EQ(renderer->stats().drawCalls, kCount);
}

}  // namespace
