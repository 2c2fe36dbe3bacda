// The engine's quad shader on real GL: per-vertex alpha and colour transform
// on premultiplied texels, read back from the framebuffer.
#include "support/gl/EngineQuadShader.h"
#include "support/gl/GlFixture.h"

#include <string>

#include "native/gl/ProgramCache.h"

using namespace gltest;
using native::gl::DrawState;

namespace {

struct ColorCase {
    const char* name;
    std::uint32_t texel;  // premultiplied
    double canvasAlpha, batchAlpha;
    bool colored;
    double mr, mg, mb;
    double orr, og, ob, oa;
    std::uint32_t expected;
};

const ColorCase kCases[] = {
    {"CanvasAlphaHalvesTexel", argb(0.5, 0.5, 0.25, 0), 0.5, 1, false, 1, 1, 1, 0, 0, 0, 0,
     argb(0.25, 0.25, 0.125, 0)},
    {"BatchAlphaHalvesTexel", argb(0.5, 0.5, 0.25, 0), 1, 0.5, false, 1, 1, 1, 0, 0, 0, 0,
     argb(0.25, 0.25, 0.125, 0)},
    {"RedClampedBeforePremultiplying", argb(0.5, 0.5, 0.25, 0), 1, 1, true, 2, 1, 1, 0, 0, 0, 0,
     argb(0.5, 0.5, 0.25, 0)},
    {"AlphaOffsetKeepsTransparentTexel", argb(0, 0, 0, 0), 1, 1, true, 1, 1, 1, 0, 0, 0, 128,
     argb(0, 0, 0, 0)},
    {"Offset255AddsOne", argb(1, 0, 0.2, 0), 1, 1, true, 1, 1, 1, 255, 0, 0, 0, argb(1, 1, 0.2, 0)},
    {"OffsetMinus255SubtractsOne", argb(1, 1, 1, 1), 1, 1, true, 1, 1, 1, 0, -255, 0, 0, argb(1, 1, 0, 1)},
    {"AlphaDrivenToZeroIsTransparent", argb(1, 1, 1, 1), 1, 1, true, 1, 1, 1, 0, 0, 0, -255,
     argb(0, 0, 0, 0)},
    {"ColoredUnderBatchAlpha", argb(1, 1, 0.5, 0), 1, 0.5, true, 0.5, 1, 1, 0, 0, 0, 0,
     argb(0.5, 0.25, 0.25, 0)},
};

// How many lines of the text start with the prefix.
int linesStartingWith(const std::string& text, const std::string& prefix) {
    int n = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, prefix.size(), prefix) == 0) ++n;
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return n;
}

class EngineShader : public GlRender {
protected:
    // One quad of a 4 × 4 bitmap of `texel`, drawn 4× at (8, 8).
    std::uint32_t drawOne(const ColorCase& c) {
        Pixels bmp(4, 4, c.texel);
        EngineBatch batch;
        batch.alpha.assign(4, c.batchAlpha);
        if (c.colored) {
            for (int v = 0; v < 4; ++v) {
                batch.colorMultiplier.insert(batch.colorMultiplier.end(), {c.mr, c.mg, c.mb, 1});
                batch.colorOffset.insert(batch.colorOffset.end(), {c.orr, c.og, c.ob, c.oa});
            }
        }
        batch.hasColorTransform = {c.colored ? 1.0 : 0.0};
        begin();
        DrawState st;
        st.alpha = c.canvasAlpha;
        const double rects[] = {0, 0, 4, 4};
        const double transforms[] = {4, 0, 0, 4, 8, 8};
        renderer->drawQuads(st, batch.fill(bmp.source()), rects, {}, transforms);
        renderer->endFrame();
        EXPECT_EQ(renderer->stats().drawCalls, 1);
        return at(16, 16);
    }
};

}  // namespace

TEST_P(EngineShader, ColorTransformCases) {
    for (const ColorCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_COLOR(drawOne(c), c.expected);
    }
}

// Without a colour transform the colour arrays may be missing or shorter than
// the batch: nothing past their end is read and each quad keeps its alpha.
TEST_P(EngineShader, ShortColorArraysWithoutColorTransform) {
    Pixels bmp(2, 2, argb(1, 1, 1, 1));
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        EngineBatch batch;
        batch.alpha = {1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5, 0.25, 0.25, 0.25, 0.25};
        if (variant == 1) {
            batch.colorMultiplier = {0.1};  // stale leftovers of another batch
            batch.colorOffset = {255, 255};
        }
        begin();
        const double rects[] = {0, 0, 2, 2};
        const int indices[] = {0, 0, 0};
        const double transforms[] = {4, 0, 0, 4, 0, 0, 4, 0, 0, 4, 16, 0, 4, 0, 0, 4, 32, 0};
        renderer->drawQuads(DrawState{}, batch.fill(bmp.source()), rects, indices, transforms);
        EXPECT_EQ(renderer->stats().drawCalls, 1);
        EXPECT_EQ(renderer->stats().quads, 3);
        EXPECT_COLOR(at(4, 4), argb(1, 1, 1, 1));
        EXPECT_COLOR(at(20, 4), argb(0.5, 0.5, 0.5, 0.5));
        EXPECT_COLOR(at(36, 4), argb(0.25, 0.25, 0.25, 0.25));
        EXPECT_COLOR(at(52, 4), argb(0, 0, 0, 0));
    }
}

// An alpha array shorter than the quads reads 0 for the rest: those quads
// vanish instead of reading past the end.
TEST_P(EngineShader, ShortAlphaArrayLeavesLaterQuadsTransparent) {
    Pixels bmp(2, 2, argb(1, 0, 0, 1));
    EngineBatch batch;
    batch.alpha = {1, 1, 1, 1};
    begin();
    const double rects[] = {0, 0, 2, 2, 0, 0, 2, 2};
    const double translations[] = {0, 0, 16, 0};
    renderer->drawQuads(DrawState{}, batch.fill(bmp.source()), rects, {}, translations);
    EXPECT_COLOR(at(1, 1), argb(1, 0, 0, 1));
    EXPECT_COLOR(at(17, 1), argb(0, 0, 0, 0));
}

// One program per distinct pair of sources, whichever string objects hold
// them; a pair that does not compile draws nothing and is not retried.
TEST_P(EngineShader, ProgramsSharedBySourceAndFailuresSurvived) {
    Pixels bmp(2, 2, argb(1, 1, 0, 0));
    EngineBatch batch;
    batch.alpha.assign(4, 1);
    begin();
    const double rects[] = {0, 0, 2, 2};
    auto fill = batch.fill(bmp.source());
    renderer->drawQuads(DrawState{}, fill, rects, {}, {});
    std::size_t programs = renderer->programs().size();
    std::string v2 = testsupport::engineQuadVertex(), f2 = testsupport::engineQuadFragment();
    fill.vertexSource = &v2;
    fill.fragmentSource = &f2;
    renderer->drawQuads(DrawState{}, fill, rects, {}, {});
    EXPECT_EQ(renderer->programs().size(), programs);
    EXPECT_EQ(renderer->stats().drawCalls, 2);

    // Two faults, so that the driver's log has a line for each.
    std::string broken = "void main(void) {\n  gl_FragColor = nonsense;\n  gl_FragColor = alsoNonsense;\n}";
    fill.fragmentSource = &broken;
    testing::internal::CaptureStderr();
    renderer->drawQuads(DrawState{}, fill, rects, {}, {});
    renderer->drawQuads(DrawState{}, fill, rects, {}, {});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    EXPECT_EQ(renderer->programs().size(), programs + 1);
    EXPECT_NE(renderer->programs().lastError().find("fragment"), std::string::npos);
    // A report is the driver's log with each of its lines a line of ours
    // that starts "gl: ", and only its first line names what failed. So
    // reports are counted by that first line, whatever the log's length.
    EXPECT_GT(linesStartingWith(err, "gl: "), 1) << "a log of several lines: " << err;
    EXPECT_EQ(linesStartingWith(err, "gl: fragment shader does not compile: "), 1)
        << "reported once: " << err;
}

INSTANTIATE_TEST_SUITE_P(Dialects, EngineShader, ::testing::Values(false, true), dialectName);
