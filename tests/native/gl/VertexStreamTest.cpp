// Quad vertices written straight into the mapped vertex stream give the same
// pixels as vertices copied into it, for every transform form, indices that
// name no rectangle, per-vertex values, and frames that go round the
// stream's buffers and make them grow.
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "native/gl/StreamBuffer.h"
#include "support/gl/GlFixture.h"
#include "support/gl/HiddenGl.h"

using namespace gltest;
using native::gl::DrawState;

namespace {

// Side of the square framebuffer that each frame is read back from.
constexpr int kSize = 48;

struct Scene {
    Pixels sheet{8, 8};
    // Five source rectangles of the 8 × 8 sheet as x, y, width, height; the last one overlaps the
    // others.
    std::vector<double> rects{0, 0, 4, 4, 4, 0, 4, 4, 0, 4, 4, 4, 4, 4, 4, 4, 1, 1, 5, 3};
    std::vector<double> matrices, offsets, manyRects, manyOffsets;
    // Seven quads over five rectangles: -1 and 9 name no rectangle.
    std::vector<int> indices{0, 3, -1, 9, 4, 2, 1};
    EngineBatch halfAlpha;

    Scene() {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) sheet.set(x, y, argb(1, x / 7.0, y / 7.0, (x ^ y) & 1));
        // Seven six-value matrices, each a rotation by 0.4 i scaled by 1 + 0.3 i; i = 0 gives the
        // identity placed at (5, 8). The offsets give the same seven quads in two-value
        // translation form.
        for (int i = 0; i < 7; ++i) {
            const double a = i * 0.4, s = 1 + i * 0.3;
            matrices.insert(matrices.end(), {s * std::cos(a), s * std::sin(a), -s * std::sin(a),
                                             s * std::cos(a), 5.0 + i * 6, 8.0 + (i % 3) * 9});
            offsets.insert(offsets.end(), {1.5 + i * 6.25, 30.0 + (i % 2) * 5.5});
        }
        // Enough quads that a few frames fill and grow the stream's buffers.
        for (int i = 0; i < 70000; ++i) {
            manyRects.insert(manyRects.end(), {double(i % 4), double(i % 3), 3, 3});
            manyOffsets.insert(manyOffsets.end(), {double(i % 45), 40.0 + (i % 5)});
        }
        // Four vertex alphas for each of the seven quads.
        halfAlpha.alpha.assign(7 * 4, 0.5);
    }

    void draw(native::gl::Renderer& r, int frame) const {
        const auto src = sheet.source();
        EngineBatch plain;
        plain.alpha.assign(manyRects.size(), 1);
        r.drawQuads(DrawState{}, plain.fill(src), rects, indices, matrices);
        r.drawQuads(DrawState{}, halfAlpha.fill(src), rects, indices, offsets);
        // The five rectangles drawn in order, with no indices and no transforms.
        r.drawQuads(DrawState{}, halfAlpha.fill(src), rects, {}, {});
        // Odd frames draw 70000 quads and even ones 20000, so the stream's load rises and falls.
        // Each quad takes four rectangle values and two offset values: 20000 quads are 80000 and
        // 40000 values.
        const std::size_t many = (frame % 2 ? 70000u : 20000u) * 4;
        r.drawQuads(DrawState{}, plain.fill(src), std::span(manyRects).first(many), {},
                    std::span(manyOffsets).first(many / 2));
    }
};

}  // namespace

// The parameter selects the Legacy120 dialect when true.
class VertexStream : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ORB_WITH_GL(context = gltest::hiddenContext(GetParam()));
        target.emplace(kSize, kSize);
    }

    // Builds a fresh Renderer, so a mapped run and a copied run start from the same stream state.
    // Returns the framebuffer read after each of five frames and keeps the stream's growth count.
    std::vector<std::vector<std::uint32_t>> frames(bool mapped) {
        native::gl::Renderer::Options o;
        if (GetParam()) o.dialect = native::gl::GlslDialect::Legacy120;
        o.mapVertexStream = mapped;
        target->bind();
        native::gl::Renderer r(o);
        std::vector<std::vector<std::uint32_t>> out;
        for (int frame = 0; frame < 5; ++frame) {
            // An opaque black clear, which the comparison below counts as unlit.
            r.beginFrame(kSize, kSize, 0xFF000000u);
            scene.draw(r, frame);
            r.endFrame();
            // One draw call for each of the scene's four drawQuads calls.
            EXPECT_EQ(r.stats().drawCalls, 4);
            out.push_back(target->read());
        }
        growths = r.vertexStream().growths();
        return out;
    }

    // Declared before target, so the framebuffer is destroyed before the context.
    std::unique_ptr<native::gl::HiddenContext> context;
    std::optional<native::gl::Framebuffer> target;
    Scene scene;
    std::uint64_t growths = 0;
};

TEST_P(VertexStream, MappedAndCopiedVerticesDrawTheSame) {
    const auto copied = frames(false);
    const std::uint64_t copiedGrowths = growths;
    const auto mapped = frames(true);
    // The frames really made the stream grow, and by the same count in both modes.
    EXPECT_GT(growths, 0u);
    EXPECT_EQ(growths, copiedGrowths);
    for (std::size_t f = 0; f < copied.size(); ++f) {
        SCOPED_TRACE(f);
        int differ = 0, lit = 0;
        for (std::size_t i = 0; i < copied[f].size(); ++i) {
            differ += copied[f][i] != mapped[f][i];
            lit += mapped[f][i] != 0xFF000000u;
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(lit, kSize * kSize / 4);  // the quads are there, not only the background
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, VertexStream, ::testing::Bool(), dialectName);
