#pragma once
// Off-screen GL for render tests and benchmarks: a hidden context (3.3 core,
// or 2.1 when asked for the legacy dialect; support/gl/HiddenGl.h), a
// framebuffer and a renderer; small bitmaps; batches of the engine-like quad
// shader; and the parameterised fixture of the GL renderer's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/gl/Framebuffer.h"
#include "native/gl/HiddenContext.h"
#include "native/gl/Renderer.h"
#include "support/gl/HiddenGl.h"

namespace gltest {

// A bitmap in the renderer's format: premultiplied ARGB words.
struct Pixels {
    std::uint64_t id;
    std::uint64_t version = 1;
    int width, height;
    std::vector<std::uint32_t> data;

    Pixels(int w, int h, std::uint32_t fill = 0);
    native::gl::TextureSource source() const;
    void set(int x, int y, std::uint32_t premultipliedArgb) {
        data[static_cast<std::size_t>(y) * width + x] = premultipliedArgb;
    }
};

// Premultiplied ARGB from unit channels that are already premultiplied.
std::uint32_t argb(double a, double r, double g, double b);

// Inputs of one engine-shader batch; the arrays live here so the spans in
// fill() stay valid.
struct EngineBatch {
    std::vector<double> alpha, colorMultiplier, colorOffset;
    std::vector<double> hasColorTransform{0}, hasTransform{1};
    native::gl::ShaderFill fill(const native::gl::TextureSource& bitmap,
                                native::gl::Filter filter = native::gl::Filter::Nearest) const;
};

// A current context with a framebuffer of width × height bound and a
// renderer on it. Throws NoGlContext when no context can be made.
struct OffscreenGl {
    OffscreenGl(int width, int height, bool legacy = false, native::gl::Renderer::Options options = {});
    std::unique_ptr<native::gl::HiddenContext> context;
    native::gl::Framebuffer target;
    native::gl::Renderer renderer;
};

class GlRender : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int kSize = 64;
    void SetUp() override;
    void TearDown() override;
    // A frame cleared to transparent black (or the given colour).
    void begin(std::uint32_t clearArgb = 0);
    std::uint32_t at(int x, int y) { return fb->pixel(x, y); }

    native::gl::Renderer::Options options;
    std::unique_ptr<OffscreenGl> gl;
    native::gl::Framebuffer* fb = nullptr;
    native::gl::Renderer* renderer = nullptr;
};

std::string dialectName(const ::testing::TestParamInfo<bool>& info);

}  // namespace gltest

// Channels of two premultiplied ARGB colours differ by at most `tol` (of 255).
::testing::AssertionResult ColorNear(std::uint32_t actual, std::uint32_t expected, int tol = 2);
#define EXPECT_COLOR(actual, expected) EXPECT_TRUE(ColorNear((actual), (expected)))
