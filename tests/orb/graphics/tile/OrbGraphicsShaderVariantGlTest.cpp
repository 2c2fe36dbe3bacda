// The lighter programs of the engine's quad shader against the full one on
// the GL renderer: the same batches drawn with each, over the same
// background, must give the same frame bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orb/graphics/tile/OrbGraphicsShaderSource.h"
#include "support/gl/GlFixture.h"

using orb::graphics::tile::OrbGraphicsShaderSource;
using namespace gltest;
using native::gl::Blend;
using native::gl::DrawState;
using native::gl::Filter;

namespace {

// Sources of one program.
struct Programs {
    std::string vertex, fragment;
};

const Programs& full() {
    static const Programs p{OrbGraphicsShaderSource::vertex, OrbGraphicsShaderSource::fragment};
    return p;
}
const Programs& alphaOnly() {
    static const Programs p{OrbGraphicsShaderSource::alphaVertex, OrbGraphicsShaderSource::alphaFragment};
    return p;
}
const Programs& plain() {
    static const Programs p{OrbGraphicsShaderSource::plainVertex, OrbGraphicsShaderSource::plainFragment};
    return p;
}

// A 16 × 16 sheet of premultiplied texels: every alpha from fully
// transparent to opaque, colours up to their alpha.
Pixels sheet() {
    Pixels p(16, 16);
    const int alphas[] = {0, 1, 17, 64, 128, 200, 254, 255};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t a = static_cast<std::uint32_t>(alphas[(x + y * 3) % 8]);
            const std::uint32_t r = a * static_cast<std::uint32_t>(x) / 15;
            const std::uint32_t g = a * static_cast<std::uint32_t>(y) / 15;
            const std::uint32_t b = a * static_cast<std::uint32_t>((x * y) % 16) / 15;
            p.set(x, y, a << 24 | r << 16 | g << 8 | b);
        }
    return p;
}

struct Case {
    const char* name;
    Filter filter;
    double objectAlpha;  // the canvas's concatenated alpha
    Blend blend;
    std::uint32_t background;
    std::vector<double> quadAlphas;  // one per quad
    bool objectColored;              // the canvas has a colour transform of its own
};

class EngineShaderVariants : public GlRender {
protected:
    // The frame of `c` drawn with `programs`: three quads of the sheet, one
    // at 1:1, one scaled up, one rotated and scaled, each with its alpha.
    std::vector<std::uint32_t> frame(const Case& c, const Programs& programs, const Pixels& texels) {
        begin(c.background);
        std::vector<double> alpha, none, colorless{0}, transform{1};
        for (double a : c.quadAlphas) alpha.insert(alpha.end(), 4, a);
        native::gl::ShaderFill fill;
        fill.vertexSource = &programs.vertex;
        fill.fragmentSource = &programs.fragment;
        fill.params = {{"alpha", alpha},
                       {"colorMultiplier", none},
                       {"colorOffset", none},
                       {"hasColorTransform", colorless},
                       {"hasTransform", transform}};
        fill.samplers = {{"bitmap", texels.source(), c.filter, native::gl::Wrap::Clamp}};
        const double angle = 0.5, cs = std::cos(angle) * 1.7, sn = std::sin(angle) * 1.7;
        const std::vector<double> rects{0, 0, 16, 16, 3, 2, 9, 11, 1, 1, 14, 13};
        const std::vector<double> transforms{1,    0,  0, 1,  0.5, 0.25, 2.5, 0,  0,
                                             2.25, 20, 3, cs, sn,  -sn,  cs,  30, 22};
        DrawState state;
        state.alpha = c.objectAlpha;
        state.blend = c.blend;
        if (c.objectColored) state.color = {0.5, 0.75, 1, 1, 20, 0, -30, 0};
        renderer->drawQuads(state, fill, rects, {}, transforms);
        renderer->endFrame();
        return fb->read();
    }

    // The number of pixels of the two frames that differ, with the first.
    static int differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                           std::string& first) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i] && n++ == 0) {
                char buf[96];
                std::snprintf(buf, sizeof buf, "at (%d, %d): %08X against %08X", int(i % kSize),
                              int(i / kSize), b[i], a[i]);
                first = buf;
            }
        return n;
    }
};

TEST_P(EngineShaderVariants, LighterProgramsDrawTheSamePixelsAsTheFullOne) {
    const Pixels texels = sheet();
    const Case cases[] = {
        {"Opaque", Filter::Nearest, 1, Blend::Normal, 0xFF000000u, {1, 1, 1}, false},
        {"OpaqueSmoothed", Filter::Linear, 1, Blend::Normal, 0xFF204060u, {1, 1, 1}, false},
        {"CanvasAlpha", Filter::Linear, 0.6, Blend::Normal, 0xFFFFFFFFu, {1, 1, 1}, false},
        {"CanvasColourTransform", Filter::Nearest, 1, Blend::Normal, 0xFF808080u, {1, 1, 1}, true},
        {"Added", Filter::Linear, 0.8, Blend::Add, 0xFF402010u, {1, 1, 1}, false},
        {"Multiplied", Filter::Nearest, 1, Blend::Multiply, 0xFFC0A080u, {1, 1, 1}, false},
        {"QuadAlphas", Filter::Nearest, 1, Blend::Normal, 0xFF000000u, {0.5, 0.25, 1}, false},
        {"QuadAlphasSmoothedUnderCanvasAlpha",
         Filter::Linear,
         0.7,
         Blend::Normal,
         0xFFFFFFFFu,
         {0.3, 1, 0.9},
         false},
        {"InvisibleQuad", Filter::Linear, 1, Blend::Normal, 0xFF336699u, {0, 0.5, 1}, false},
        {"QuadAlphasAdded", Filter::Nearest, 1, Blend::Add, 0xFF102030u, {0.4, 0.6, 0.8}, true},
    };
    int drawn = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reference = frame(c, full(), texels);
        // Something of every case is on screen: not just the background.
        int covered = 0;
        for (std::uint32_t p : reference) covered += p != reference[0];
        EXPECT_GT(covered, 100);

        std::string first;
        EXPECT_EQ(differences(reference, frame(c, alphaOnly(), texels), first), 0)
            << "alpha program " << first;
        const bool opaque = c.quadAlphas[0] == 1 && c.quadAlphas[1] == 1 && c.quadAlphas[2] == 1;
        if (opaque) {
            EXPECT_EQ(differences(reference, frame(c, plain(), texels), first), 0)
                << "plain program " << first;
        }
        drawn += renderer->stats().drawCalls;
    }
    EXPECT_EQ(drawn, 10);
}

INSTANTIATE_TEST_SUITE_P(Dialects, EngineShaderVariants, ::testing::Values(false, true), dialectName);

}  // namespace
