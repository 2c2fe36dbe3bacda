/*
 * Holds the helpers shared by the GL tests. Pixels keeps an ARGB bitmap in memory and exposes it
 * as a TextureSource. argb packs fractional channels into one pixel. EngineBatch wraps two
 * engine-style shaders and its own attribute arrays into a ShaderFill. GlRender gives each
 * parameterised test a hidden GL context, a kSize square framebuffer and a Renderer. A true
 * parameter selects Legacy120 and false selects Core330, both in SetUp and in the suite names from
 * dialectName. ColorNear compares two pixels channel by channel within a tolerance.
 */
#include "RenderFixture.h"

#include <cmath>
#include <cstdio>

namespace gltest {

namespace {
// Each Pixels takes the next id, so two bitmaps made in one run never share an id; it is never
// reset between tests.
std::uint64_t nextId = 1;

// Declares the stagekit_* attributes and a second set without the prefix; later lines in main
// multiply stagekit_Alpha by alpha and, when hasColorTransform is set, overwrite the colour
// varyings from the unprefixed attributes.
const char* kEngineVertex = R"(
attribute float stagekit_Alpha;
attribute vec4 stagekit_ColorMultiplier;
attribute vec4 stagekit_ColorOffset;
attribute vec4 stagekit_Position;
attribute vec2 stagekit_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform mat4 stagekit_Matrix;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform bool hasColorTransform;
void main(void) {
    stagekit_Alphav = stagekit_Alpha;
    stagekit_TextureCoordv = stagekit_TextureCoord;
    if (stagekit_HasColorTransform) {
        stagekit_ColorMultiplierv = stagekit_ColorMultiplier;
        stagekit_ColorOffsetv = stagekit_ColorOffset / 255.0;
    }
    gl_Position = stagekit_Matrix * stagekit_Position;
    stagekit_Alphav = stagekit_Alpha * alpha;
    if (hasColorTransform) {
        stagekit_ColorOffsetv = colorOffset / 255.0;
        stagekit_ColorMultiplierv = colorMultiplier;
    }
}
)";

// orb_texture2D returns the sample untouched unless hasTransform is set. Without hasColorTransform
// it only scales by the interpolated alpha. Otherwise it unpremultiplies, applies the multipliers
// as a diagonal matrix plus the offset, clamps to [0, 1], then premultiplies again and scales by
// alpha.
const char* kEngineFragment = R"(
varying float stagekit_Alphav;
varying vec4 stagekit_ColorMultiplierv;
varying vec4 stagekit_ColorOffsetv;
varying vec2 stagekit_TextureCoordv;
uniform bool stagekit_HasColorTransform;
uniform vec2 stagekit_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
vec4 orb_texture2D(sampler2D bitmap, vec2 coord) {
    vec4 color = texture2D(bitmap, coord);
    if (!hasTransform) return color;
    if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
    if (!hasColorTransform) return color * stagekit_Alphav;
    color = vec4(color.rgb / color.a, color.a);
    mat4 colorMultiplier = mat4(0);
    colorMultiplier[0][0] = stagekit_ColorMultiplierv.x;
    colorMultiplier[1][1] = stagekit_ColorMultiplierv.y;
    colorMultiplier[2][2] = stagekit_ColorMultiplierv.z;
    colorMultiplier[3][3] = stagekit_ColorMultiplierv.w;
    color = clamp(stagekit_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);
    if (color.a > 0.0) return vec4(color.rgb * color.a * stagekit_Alphav, color.a * stagekit_Alphav);
    return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
    gl_FragColor = orb_texture2D(bitmap, stagekit_TextureCoordv);
}
)";
}  // namespace

// w is widened before the multiply; every pixel starts out as fill.
Pixels::Pixels(int w, int h, std::uint32_t fill)
    : id(nextId++), width(w), height(h), data(static_cast<std::size_t>(w) * h, fill) {}

native::gl::TextureSource Pixels::source() const {
    native::gl::TextureSource s;
    s.id = id;
    s.version = version;
    s.width = width;
    s.height = height;
    // Rows are packed at four bytes per pixel: a 2 × 1 bitmap has stride 8.
    s.stride = width * 4;
    // Points into data, so the source is usable only while this Pixels lives and data keeps its
    // size.
    s.pixels = data.data();
    return s;
}

std::uint32_t argb(double a, double r, double g, double b) {
    auto c = [](double v) {
        // Clamps to [0, 1] before scaling, so out-of-range inputs saturate at 0 or 255; argb(1,
        // 128 / 255.0, 0, 0) gives 0xFF800000.
        return static_cast<std::uint32_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
    };
    return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

const std::string& engineVertex() {
    // A function-local static gives each shader one string at a stable address, which fill stores
    // as a pointer.
    static const std::string s = kEngineVertex;
    return s;
}
const std::string& engineFragment() {
    static const std::string s = kEngineFragment;
    return s;
}

native::gl::ShaderFill EngineBatch::fill(const native::gl::TextureSource& bitmap,
                                         native::gl::Filter filter) const {
    native::gl::ShaderFill f;
    f.vertexSource = &engineVertex();
    f.fragmentSource = &engineFragment();
    // Passes the batch's attribute arrays and its two flags under the names the engine shaders
    // declare.
    f.params = {{"alpha", alpha},
                {"colorMultiplier", colorMultiplier},
                {"colorOffset", colorOffset},
                {"hasColorTransform", hasColorTransform},
                {"hasTransform", hasTransform}};
    // Named bitmap to match the fragment shader's sampler uniform.
    f.samplers = {{"bitmap", bitmap, filter, native::gl::Wrap::Clamp}};
    return f;
}

void GlRender::SetUp() {
    try {
        // If making the context throws, the test is reported as failed with the reason, and its
        // body does not run.
        context = std::make_unique<native::gl::HiddenContext>(GetParam());
    } catch (const std::exception& e) {
        FAIL() << "no GL context (these tests need an X display): " << e.what();
    }
    fb = std::make_unique<native::gl::Framebuffer>(kSize, kSize);
    fb->bind();
    // Only the dialect in options is changed before the options go to the Renderer.
    if (GetParam()) options.dialect = native::gl::GlslDialect::Legacy120;
    renderer = std::make_unique<native::gl::Renderer>(options);
    // Confirms the renderer runs the requested dialect; the context description is printed when it
    // does not.
    ASSERT_EQ(renderer->dialect(),
              GetParam() ? native::gl::GlslDialect::Legacy120 : native::gl::GlslDialect::Core330)
        << context->description();
}

void GlRender::TearDown() {
    // Released in reverse order of creation: renderer, then framebuffer, then the context they
    // were made in.
    renderer.reset();
    fb.reset();
    context.reset();
}

void GlRender::begin(std::uint32_t clearArgb) {
    // Binding again keeps the frame drawn into fb even if GL code between frames bound something
    // else.
    fb->bind();
    renderer->beginFrame(kSize, kSize, clearArgb);
}

std::string dialectName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Legacy" : "Core"; }

}  // namespace gltest

::testing::AssertionResult ColorNear(std::uint32_t actual, std::uint32_t expected, int tol) {
    // Walks the bytes from blue up to alpha and fails at the first channel off by more than tol;
    // with tol 3, 0x80 passes against 0x7D but not against 0x7C.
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
