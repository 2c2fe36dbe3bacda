// An opaque solid rectangle over the whole target is written as a clear;
// every fill that would not cover each pixel with exactly its own colour is
// drawn. Both ways give the same pixels, so each case is rendered twice
// (clears allowed and not) and compared pixel for pixel.
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/gl/GlFixture.h"
#include "support/gl/HiddenGl.h"

using namespace gltest;
using native::gl::Affine;
using native::gl::Blend;
using native::gl::ColorTransform;
using native::gl::DrawState;
using native::gl::Filter;
using native::gl::Rect;

namespace {

constexpr int kSize = 32;

enum class ClipKind { None, WholeScissor, PartScissor, Stencil };

struct FillCase {
    const char* name;
    DrawState state;
    Rect rect;
    std::uint32_t rgb;
    double alpha;
    ClipKind clip;
    bool clears;
    int frameSize = kSize;  // a smaller frame leaves the rest of the target as it was
};

DrawState at(const Affine& world) {
    DrawState s;
    s.world = world;
    return s;
}

DrawState tinted(double alpha, const ColorTransform& ct) {
    DrawState s;
    s.alpha = alpha;
    s.color = ct;
    return s;
}

DrawState blended(Blend b) {
    DrawState s;
    s.blend = b;
    return s;
}

ColorTransform colorShift() {
    ColorTransform ct;
    ct.redMultiplier = 0.3;
    ct.greenMultiplier = 0.77;
    ct.blueOffset = 17.5;
    return ct;
}

ColorTransform halfAlpha() {
    ColorTransform ct;
    ct.alphaMultiplier = 0.5;
    ct.redOffset = 40;
    return ct;
}

Affine rotated(double degrees) {
    const double r = degrees * M_PI / 180, c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, kSize / 2.0, kSize / 2.0};
}

}  // namespace

class OpaqueFill : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ORB_WITH_GL(context = gltest::hiddenContext(GetParam()));
        target.emplace(kSize, kSize);
    }

    // The case drawn between other content: a bitmap below the fill (so a
    // fill that is not whole or not opaque shows it) and one above (so what
    // follows the fill is still drawn).
    std::vector<std::uint32_t> frame(const FillCase& c, bool clears) {
        native::gl::Renderer::Options o;
        if (GetParam()) o.dialect = native::gl::GlslDialect::Legacy120;
        o.opaqueFillsAsClears = clears;
        target->bind();
        native::gl::Renderer r(o);
        Pixels under(2, 2, argb(1, 0, 0.5, 0));
        under.set(1, 1, argb(0.5, 0.5, 0, 0));
        Pixels over(1, 1, argb(1, 1, 1, 1));
        r.beginFrame(c.frameSize, c.frameSize, 0xFF102030);
        r.drawBitmap(at({kSize / 2.0, 0, 0, kSize / 2.0, 0, 0}), under.source(), Filter::Nearest);
        switch (c.clip) {
            case ClipKind::None:
                break;
            case ClipKind::WholeScissor:
                r.pushClip(Affine{}, Rect{0, 0, kSize, kSize});
                break;
            case ClipKind::PartScissor:
                r.pushClip(Affine{}, Rect{2, 3, kSize - 6, kSize - 5});
                break;
            case ClipKind::Stencil:
                // Its bounds hold the target; its turned edges cut the corners.
                r.pushClip(rotated(45), Rect{-20, -20, 40, 40});
                break;
        }
        r.fillRect(c.state, c.rect, c.rgb, c.alpha);
        if (c.clip != ClipKind::None) r.popClip();
        r.drawBitmap(at({4, 0, 0, 4, 20, 6}), over.source(), Filter::Nearest);
        r.endFrame();
        stats = r.stats();
        return target->read();
    }

    std::unique_ptr<native::gl::HiddenContext> context;
    std::optional<native::gl::Framebuffer> target;
    native::gl::Renderer::Stats stats;
};

TEST_P(OpaqueFill, AClearGivesTheSamePixelsAsTheDrawnFill) {
    const Rect whole{-1, -1, kSize + 2, kSize + 2};
    const Rect exact{0, 0, kSize, kSize};
    const FillCase cases[] = {
        {"a pixel larger than the target", {}, whole, 0x336699, 1, ClipKind::None, true},
        {"exactly the target, mirrored in x", at({-1, 0, 0, 1, kSize, 0}), exact, 0xC08040, 1, ClipKind::None,
         true},
        {"scaled up from a small rectangle",
         at({8, 0, 0, 8, 0, 0}),
         {0, 0, 4, 4},
         0x00FF7F,
         1,
         ClipKind::None,
         true},
        {"negative size",
         {},
         {kSize + 1.0, kSize + 1.0, -kSize - 2.0, -kSize - 2.0},
         0x7F7F7F,
         1,
         ClipKind::None,
         true},
        {"under a scissor holding the target", {}, whole, 0xFFFFFF, 1, ClipKind::WholeScissor, true},
        {"a frame smaller than its target", {}, whole, 0x336699, 1, ClipKind::None, true, kSize - 6},
        {"tinted colour, still opaque", tinted(1, colorShift()), whole, 0xD5A3E1, 1, ClipKind::None, true},
        {"fill alpha 0.999", {}, whole, 0x336699, 0.999, ClipKind::None, false},
        {"object alpha 0.999", tinted(0.999, {}), whole, 0x336699, 1, ClipKind::None, false},
        {"half-alpha parent", tinted(1, halfAlpha()), whole, 0x336699, 1, ClipKind::None, false},
        {"one pixel short on the right", {}, {0, 0, kSize - 1.0, kSize}, 0x336699, 1, ClipKind::None, false},
        {"one pixel short at the top", {}, {0, 1, kSize, kSize}, 0x336699, 1, ClipKind::None, false},
        {"rotated",
         at(rotated(10)),
         {-kSize * 0.75, -kSize * 0.75, kSize * 1.5, kSize * 1.5},
         0x336699,
         1,
         ClipKind::None,
         false},
        {"add blend", blended(Blend::Add), whole, 0x336699, 1, ClipKind::None, false},
        {"multiply blend", blended(Blend::Multiply), whole, 0x336699, 1, ClipKind::None, false},
        {"under a smaller scissor", {}, whole, 0x336699, 1, ClipKind::PartScissor, false},
        {"under a stencil clip", {}, whole, 0x336699, 1, ClipKind::Stencil, false},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = frame(c, false);
        EXPECT_EQ(stats.clears, 0);
        const int drawnCalls = stats.drawCalls;
        const auto fast = frame(c, true);
        EXPECT_EQ(stats.clears, c.clears ? 1 : 0);
        EXPECT_EQ(stats.drawCalls, drawnCalls - (c.clears ? 1 : 0));
        int differ = 0;
        std::string first;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] == fast[i]) continue;
            if (differ++ == 0) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "at %zu: drawn %08X, cleared %08X", i, drawn[i], fast[i]);
                first = buf;
            }
        }
        EXPECT_EQ(differ, 0) << first;
        // What was drawn after the fill is on top of it.
        // (The frame is the bottom-left corner of the target.)
        EXPECT_EQ(fast[(7 + kSize - c.frameSize) * kSize + 21], 0xFFFFFFFFu);
    }
}

// The clear writes the fill's premultiplied colour to every pixel, whatever
// was there before, and nothing else.
TEST_P(OpaqueFill, TheClearIsTheFillColour) {
    DrawState shifted = tinted(1, colorShift());
    const FillCase plain{"plain", {}, {-1, -1, kSize + 2, kSize + 2}, 0x336699, 1, ClipKind::None, true};
    const FillCase tint{"tinted", shifted, plain.rect, 0xD5A3E1, 1, ClipKind::None, true};
    auto px = frame(plain, true);
    EXPECT_EQ(px[0], 0xFF336699u);
    EXPECT_EQ(px[kSize * kSize - 1], 0xFF336699u);
    EXPECT_EQ(px[kSize / 2 * kSize + kSize / 4], 0xFF336699u);  // over the bitmap drawn first
    px = frame(tint, true);
    // 0xD5 * 0.3, 0xA3 * 0.77, 0xE1 + 17.5, rounded.
    EXPECT_COLOR(px[5], 0xFF407EF2u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, OpaqueFill, ::testing::Bool(), dialectName);
