/*
 * Implements the GL test helpers. It provides CPU pixel buffers handed to the renderer as texture
 * sources, ARGB packing, the engine quad shader fill, and an offscreen renderer on a hidden
 * context. It also holds the GoogleTest fixture, parameterised by GLSL dialect. GlRender's SetUp
 * builds an OffscreenGl, and the tests use its framebuffer and renderer pointers until TearDown.
 */
#include "support/gl/GlFixture.h"

#include <cmath>
#include <cstdio>

#include "support/gl/EngineQuadShader.h"

namespace gltest {

namespace {
// Shared by every Pixels; each new one takes the next id, starting at 1.
std::uint64_t nextId = 1;

}  // namespace

Pixels::Pixels(int w, int h, std::uint32_t fill)
    : id(nextId++), width(w), height(h), data(static_cast<std::size_t>(w) * h, fill) {}

native::gl::TextureSource Pixels::source() const {
    native::gl::TextureSource s;
    s.id = id;
    s.version = version;
    s.width = width;
    s.height = height;
    // Rows are packed at four bytes per 0xAARRGGBB pixel, with no padding.
    s.stride = width * 4;
    s.pixels = data.data();
    return s;
}

std::uint32_t argb(double a, double r, double g, double b) {
    auto c = [](double v) {
        // Each channel is clamped to 0..1 and rounded, so 0.5 gives 128 and 1.2 gives 255.
        return static_cast<std::uint32_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
    };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

native::gl::ShaderFill EngineBatch::fill(const native::gl::TextureSource& bitmap,
                                         native::gl::Filter filter) const {
    native::gl::ShaderFill f;
    f.vertexSource = &testsupport::engineQuadVertex();
    f.fragmentSource = &testsupport::engineQuadFragment();
    f.params = {{"alpha", alpha},
                {"colorMultiplier", colorMultiplier},
                {"colorOffset", colorOffset},
                {"hasColorTransform", hasColorTransform},
                {"hasTransform", hasTransform}};
    f.samplers = {{"bitmap", bitmap, filter, native::gl::Wrap::Clamp}};
    return f;
}

OffscreenGl::OffscreenGl(int width, int height, bool legacy, native::gl::Renderer::Options options)
    : context(hiddenContext(legacy)), target(width, height), renderer((target.bind(), options)) {}

void GlRender::SetUp() {
    // A true parameter asks for GLSL 1.20; false keeps the default.
    if (GetParam()) options.dialect = native::gl::GlslDialect::Legacy120;
    ORB_WITH_GL(gl = std::make_unique<OffscreenGl>(kSize, kSize, GetParam(), options));
    fb = &gl->target;
    renderer = &gl->renderer;
    // Checks the renderer really took the dialect asked for, printing the context's description
    // when it did not.
    ASSERT_EQ(renderer->dialect(),
              GetParam() ? native::gl::GlslDialect::Legacy120 : native::gl::GlslDialect::Core330)
        << gl->context->description();
}

void GlRender::TearDown() {
    // The pointers into gl are cleared before gl is destroyed.
    renderer = nullptr;
    fb = nullptr;
    gl.reset();
}

void GlRender::begin(std::uint32_t clearArgb) {
    fb->bind();
    renderer->beginFrame(kSize, kSize, clearArgb);
}

std::string dialectName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Legacy" : "Core"; }

}  // namespace gltest

::testing::AssertionResult ColorNear(std::uint32_t actual, std::uint32_t expected, int tol) {
    // Compares all four channels, alpha included, and fails on the first that differs by more than
    // tol.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tol) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "pixel %08X, expected %08X", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}
