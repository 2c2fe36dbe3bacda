/*
 * Draws 2D content with OpenGL. Solid fills go through a small built-in colour program; bitmaps,
 * quad batches and triangle meshes go through the standard textured program or a fill's own
 * program. Rectangles and transformed rectangles act as clips through the scissor and, when
 * needed, the stencil. The constructor picks the GLSL dialect and sets up the program, texture and
 * stream caches and a shared quad index buffer. beginFrame resets GL state and stats, draw calls
 * follow, and endFrame pops leftover clips and ages textures. The current program, blend mode and
 * enabled attribute arrays are cached, so any GL state changed outside these helpers leaves the
 * caches stale.
 */
#include "native/gl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "native/geom/QuadBatch.h"
#include "native/gl/Program.h"
#include "native/gl/ProgramCache.h"
#include "native/gl/StandardProgram.h"
#include "native/gl/StreamBuffer.h"
#include "native/gl/TextureCache.h"
#include "runtime/Shown.h"

namespace native::gl {

namespace {

// Solid fills: the colour is computed on the CPU, premultiplied.
const char* kSolidVertex = R"(
attribute vec4 stagekit_Position;
uniform mat4 stagekit_Matrix;
void main(void) {
    gl_Position = stagekit_Matrix * stagekit_Position;
}
)";

// Writes the uniform colour unchanged; solidColor has already premultiplied it, matching the ONE
// source factor used by setBlend.
const char* kSolidFragment = R"(
uniform vec4 stagekit_Color;
void main(void) {
    gl_FragColor = stagekit_Color;
}
)";

// A NaN passes through unchanged, since both comparisons are false for it.
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Counts the scalar values in one array element of a uniform type. Scalars, samplers and any
// unlisted type count as 1, and a mat2 counts 4. For example, a mat3[2] uniform needs 9 × 2 = 18
// values in setUniforms.
int componentsOfUniform(GLenum type) {
    switch (type) {
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
        case GL_FLOAT_MAT2:
            return 4;
        case GL_FLOAT_MAT3:
            return 9;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 1;
    }
}

// Linear search by name: on duplicate names the first match wins, and null means the fill gives no
// value.
const ShaderFill::Param* findParam(const ShaderFill& fill, std::string_view name) {
    for (const auto& p : fill.params)
        if (p.name == name) return &p;
    return nullptr;
}

// Same lookup for samplers; null leaves the caller to bind nothing or texture 0.
const ShaderFill::Sampler* findSampler(const ShaderFill& fill, std::string_view name) {
    for (const auto& s : fill.samplers)
        if (s.name == name) return &s;
    return nullptr;
}

// Tells apart the five attributes the renderer feeds itself, so bindTextured does not treat them
// as the fill's custom attributes; callers drop negative locations first.
bool isBuiltinAttribute(const Program& p, int location) {
    const auto& b = p.builtins();
    return location == b.position || location == b.textureCoord || location == b.alpha ||
           location == b.colorMultiplier || location == b.colorOffset;
}

}  // namespace

Renderer::Renderer() : Renderer(Options{}) {}

// Core330 is chosen only for desktop GL 3.3 or later with GLSL 3.30 or later. An option may force
// either dialect, and `core` is recomputed from the final choice so VAO creation follows the
// forced dialect. A failed or zero GL_MAX_TEXTURE_SIZE query falls back to 2048, and the option
// can only lower the limit.
Renderer::Renderer(Options options) : options_(options) {
    bool core = epoxy_is_desktop_gl() && epoxy_gl_version() >= 33 && epoxy_glsl_version() >= 330;
    dialect_ = core ? GlslDialect::Core330 : GlslDialect::Legacy120;
    if (options_.dialect) dialect_ = *options_.dialect;
    core = dialect_ == GlslDialect::Core330;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    maxTextureSize_ = maxSize > 0 ? maxSize : 2048;
    if (options_.maxTextureSize > 0) maxTextureSize_ = std::min(maxTextureSize_, options_.maxTextureSize);

    if (core) {
        // A core profile needs a bound vertex array object for attribute calls; on the legacy path
        // vao_ stays 0, which beginFrame and the destructor test.
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
    }
    programs_ = std::make_unique<ProgramCache>(dialect_);
    textures_ = std::make_unique<TextureCache>(maxTextureSize_);
    vertices_ = std::make_unique<StreamBuffer>(false, 4 << 20, options_.mapVertexStream);
    indices_ = std::make_unique<StreamBuffer>(true, 1 << 20);
    glGenBuffers(1, &quadIndices_);
    // Builds indices for 4096 quads (24576 indices) up front, so most quad draws never regrow the
    // buffer.
    ensureQuadIndices(4096);

    // Static locals: the sources are built once per process and shared by every Renderer.
    static const std::string tv = standardVertexSource(), tf = standardFragmentSource();
    static const std::string sv = kSolidVertex, sf = kSolidFragment;
    textured_ = programs_->get(tv, tf);
    solid_ = programs_->get(sv, sf);
    // Failure is only reported. With solid_ null the fill methods return early, and with textured_
    // null programFor returns null for plain fills, so drawing silently does nothing.
    if (!textured_ || !solid_) {
        std::fprintf(stderr, "%s\n",
                     runtime::shownLines(
                         "gl: the renderer's own programs do not build: " + programs_->lastError(), "gl: ")
                         .c_str());
    }
}

// The caches holding GL objects are released first; then the two objects owned directly are
// deleted, skipping ids that were never created.
Renderer::~Renderer() {
    textures_.reset();
    programs_.reset();
    vertices_.reset();
    indices_.reset();
    if (quadIndices_) glDeleteBuffers(1, &quadIndices_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The index buffer is bound even when no growth is needed, because drawQuads draws with offset 0
// from whatever element buffer is bound, and drawTriangles' index stream may have changed it.
// Growth at least doubles: a capacity of 4096 asked for 5000 becomes 8192. Quad q uses vertices
// 4q..4q+3 as the triangles (0,1,2) and (2,1,3), matching the top-left, top-right, bottom-left,
// bottom-right corner order of writeQuads.
void Renderer::ensureQuadIndices(std::size_t quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    if (quads <= quadIndexCapacity_) return;
    std::size_t cap = std::max<std::size_t>(quads, quadIndexCapacity_ * 2);
    std::vector<std::uint32_t> idx(cap * 6);
    for (std::size_t q = 0; q < cap; ++q) {
        std::uint32_t b = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* o = &idx[q * 6];
        o[0] = b;
        o[1] = b + 1;
        o[2] = b + 2;
        o[3] = b + 2;
        o[4] = b + 1;
        o[5] = b + 3;
    }
    // Four bytes per index, as each is a uint32.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                 GL_STATIC_DRAW);
    quadIndexCapacity_ = cap;
}

// Sizes are kept at 1 or more so setMatrix never divides by zero. Resetting blend_ and current_
// forces the next setBlend and useProgram to reach the GL, whatever outside code did between
// frames.
void Renderer::beginFrame(int width, int height, std::optional<std::uint32_t> clearArgb) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    stats_ = {};
    if (vao_) glBindVertexArray(vao_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    blend_.reset();
    setBlend(Blend::Normal);
    current_ = nullptr;
    clips_.clear();

    // GL_STENCIL_BITS is not available in a core profile, so the attachment is queried instead:
    // the default framebuffer names it GL_STENCIL and a framebuffer object names it
    // GL_STENCIL_ATTACHMENT. The size is asked only when an attachment exists.
    GLint bits = 0;
    if (dialect_ == GlslDialect::Core330) {
        GLint fb = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
        GLint kind = GL_NONE;
        GLenum attachment = fb == 0 ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
        if (kind != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
    } else {
        glGetIntegerv(GL_STENCIL_BITS, &bits);
    }
    // Drains errors these queries may raise, so they do not surface in later checks. bits then
    // stays 0, and pushClip uses the scissor alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    stencilBits_ = bits;

    GLbitfield mask = 0;
    if (clearArgb) {
        // The clear colour is premultiplied like every other colour here. For example, 0x80FF0000
        // gives alpha and red of about 0.502 each.
        float a = ((*clearArgb >> 24) & 0xFF) / 255.0f;
        glClearColor(((*clearArgb >> 16) & 0xFF) / 255.0f * a, ((*clearArgb >> 8) & 0xFF) / 255.0f * a,
                     (*clearArgb & 0xFF) / 255.0f * a, a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // The stencil buffer is cleared when the frame's first stencil clip
    // needs it, not here: most frames have none, and clearing it costs a
    // pass over the whole buffer.
    stencilCleared_ = false;
    // Without clearArgb nothing is cleared, and the frame draws over what the target holds.
    if (mask) glClear(mask);
}

// Popping every remaining clip turns the scissor and stencil test off and brings the stencil back
// to zero before the texture cache ages its entries.
void Renderer::endFrame() {
    while (!clips_.empty()) popClip();
    textures_->endFrame();
}

void Renderer::releaseBitmap(std::uint64_t id) { textures_->release(id); }

void Renderer::finish() { glFinish(); }

// Only correct while every program change goes through here; a null program binds 0.
void Renderer::useProgram(Program* p) {
    if (p == current_) return;
    glUseProgram(p ? p->id() : 0);
    current_ = p;
}

// Colours are premultiplied, so Normal is ONE, ONE_MINUS_SRC_ALPHA. The alpha equation is always
// FUNC_ADD, so Subtract, Darken and Lighten still compose alpha as source-over. GL_MIN and GL_MAX
// ignore the factors, so the colour factors left for Darken and Lighten have no effect.
void Renderer::setBlend(Blend b) {
    if (blend_ && *blend_ == b) return;
    blend_ = b;
    // Colour and alpha are set apart: alpha composes as source-over except
    // where the mode is about alpha itself.
    GLenum eq = GL_FUNC_ADD, src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    GLenum asrc = GL_ONE, adst = GL_ONE_MINUS_SRC_ALPHA;
    switch (b) {
        case Blend::Normal:
            break;
        case Blend::Add:
            dst = GL_ONE;
            adst = GL_ONE;
            break;
        case Blend::Multiply:
            src = GL_DST_COLOR;
            break;
        case Blend::Screen:
            dst = GL_ONE_MINUS_SRC_COLOR;
            break;
        case Blend::Subtract:
            eq = GL_FUNC_REVERSE_SUBTRACT;
            dst = GL_ONE;
            break;
        // Erase multiplies the destination by one minus the source alpha and adds nothing; Alpha
        // multiplies the destination by the source alpha.
        case Blend::Erase:
            src = GL_ZERO;
            asrc = GL_ZERO;
            break;
        case Blend::Alpha:
            src = GL_ZERO;
            dst = GL_SRC_ALPHA;
            asrc = GL_ZERO;
            adst = GL_SRC_ALPHA;
            break;
        case Blend::Darken:
            eq = GL_MIN;
            break;
        case Blend::Lighten:
            eq = GL_MAX;
            break;
    }
    glBlendEquationSeparate(eq, GL_FUNC_ADD);
    glBlendFuncSeparate(src, dst, asrc, adst);
}

// The projection maps pixels, with y down and the origin at the top-left, to clip space: x' = 2x/w
// − 1 and y' = 1 − 2y/h. With an 800 × 600 target, x = 400 gives 0 and y = 0 gives 1, the top. The
// column-major 4×4 (no transpose) puts a, b in column 0, c, d in column 1 and tx, ty in column 3.
// Programs without a matrix uniform are left as they are.
void Renderer::setMatrix(const Program& p, const Affine& world) {
    if (p.builtins().matrix < 0) return;
    Affine proj{2.0 / width_, 0, 0, -2.0 / height_, -1, 1};
    Affine f = world.concat(proj);
    const float m[16] = {float(f.a), float(f.b), 0, 0, float(f.c),  float(f.d),  0, 0,
                         0,          0,          1, 0, float(f.tx), float(f.ty), 0, 1};
    glUniformMatrix4fv(p.builtins().matrix, 1, GL_FALSE, m);
}

// Locations past 31 are ignored because they do not fit the 32-bit masks. The pointer argument is
// a byte offset into the bound array buffer. Marking the bit used keeps finishAttributes from
// disabling the array this draw needs.
void Renderer::bindAttribute(int location, int components, std::size_t offset, int stride) {
    if (location < 0 || location >= 32) return;
    unsigned bit = 1u << location;
    if (!(enabledMask_ & bit)) {
        glEnableVertexAttribArray(location);
        enabledMask_ |= bit;
    }
    usedMask_ |= bit;
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

// With the array disabled, the GL feeds every vertex the generic value set here.
void Renderer::constantAttribute(int location, float x, float y, float z, float w) {
    if (location < 0 || location >= 32) return;
    unsigned bit = 1u << location;
    if (enabledMask_ & bit) {
        glDisableVertexAttribArray(location);
        enabledMask_ &= ~bit;
    }
    glVertexAttrib4f(location, x, y, z, w);
}

// Must run after a draw's last bindAttribute and before the draw. For example, enabled 0b111 and
// used 0b011 disables location 2. Clearing usedMask_ starts the next draw's tally.
void Renderer::finishAttributes() {
    // Arrays left on from another program's draw would be fetched too.
    unsigned stale = enabledMask_ & ~usedMask_;
    for (int loc = 0; stale; ++loc, stale >>= 1) {
        if (stale & 1u) glDisableVertexAttribArray(loc);
    }
    enabledMask_ &= usedMask_;
    usedMask_ = 0;
}

// ---- clipping ----

void Renderer::applyScissor() {
    // The GL scissor counts y from the bottom. With a height of 600, a clip from sy0 = 100 to sy1
    // = 200 becomes y = 400 with a height of 100.
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Clip& c = clips_.back();
    // A scissor holding the whole target cuts nothing, and the rasteriser
    // does less without one.
    if (c.sx0 <= 0 && c.sy0 <= 0 && c.sx1 >= width_ && c.sy1 >= height_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(c.sx0, height_ - c.sy1, std::max(0, c.sx1 - c.sx0), std::max(0, c.sy1 - c.sy0));
}

// Writes only the stencil: colour writes are masked off and restored after. The draw is not
// counted in stats_.
void Renderer::stencilQuad(const Affine& world, const Rect& rect) {
    if (!solid_) return;
    useProgram(solid_);
    setMatrix(*solid_, world);
    const float xy[8] = {float(rect.x),
                         float(rect.y),
                         float(rect.x + rect.width),
                         float(rect.y),
                         float(rect.x),
                         float(rect.y + rect.height),
                         float(rect.x + rect.width),
                         float(rect.y + rect.height)};
    vertices_->reserve(StreamBuffer::aligned(sizeof xy));
    std::size_t at = vertices_->push(xy, sizeof xy);
    bindAttribute(solid_->builtins().position, 2, at);
    finishAttributes();
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// The scissor box is the rounded bounding box of the four transformed corners, clamped to ±1e8 so
// lround stays within int. An empty rect collapses to a zero-size box. Nested clips intersect with
// their parent, and sx1 is kept at or above sx0 so the size is never negative. For example, parent
// 0..100 and new 150..200 give sx0 = sx1 = 150, which clips everything.
void Renderer::pushClip(const Affine& world, const Rect& rect) {
    Clip c;
    c.world = world;
    c.rect = rect;
    double xs[4] = {world.mapX(rect.x, rect.y), world.mapX(rect.x + rect.width, rect.y),
                    world.mapX(rect.x, rect.y + rect.height),
                    world.mapX(rect.x + rect.width, rect.y + rect.height)};
    double ys[4] = {world.mapY(rect.x, rect.y), world.mapY(rect.x + rect.width, rect.y),
                    world.mapY(rect.x, rect.y + rect.height),
                    world.mapY(rect.x + rect.width, rect.y + rect.height)};
    double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
    double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
    auto px = [](double v) { return static_cast<int>(std::lround(std::clamp(v, -1e8, 1e8))); };
    c.sx0 = px(x0);
    c.sx1 = px(x1);
    c.sy0 = px(y0);
    c.sy1 = px(y1);
    if (rect.width <= 0 || rect.height <= 0) c.sx1 = c.sx0, c.sy1 = c.sy0;
    if (!clips_.empty()) {
        const Clip& o = clips_.back();
        c.sx0 = std::max(c.sx0, o.sx0);
        c.sy0 = std::max(c.sy0, o.sy0);
        c.sx1 = std::max(c.sx0, std::min(c.sx1, o.sx1));
        c.sy1 = std::max(c.sy0, std::min(c.sy1, o.sy1));
    }
    // Only rotated or skewed clips use the stencil, and only when the target has one. Otherwise
    // the bounding-box scissor alone stands as the clip.
    c.stencil = !world.axisAligned() && stencilBits_ > 0 && rect.width > 0 && rect.height > 0;
    clips_.push_back(c);
    applyScissor();
    if (c.stencil) {
        // level counts the stencil clips below this one, so pixels inside all of them hold level.
        // Drawing the quad with EQUAL level and INCR raises the pixels inside this clip too to
        // level + 1. Testing EQUAL level + 1 afterwards shows later draws only where every stencil
        // clip overlaps; the scissor already set also bounds the increment.
        int level = 0;
        for (std::size_t i = 0; i + 1 < clips_.size(); ++i) level += clips_[i].stencil ? 1 : 0;
        if (!stencilCleared_) {
            // The first stencil clip of the frame: nothing outside it reads
            // the stencil, so this is the earliest it must be zero. A clear
            // obeys the scissor, so the scissor is lifted for it.
            glDisable(GL_SCISSOR_TEST);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            stencilCleared_ = true;
            applyScissor();
        }
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        glStencilFunc(GL_EQUAL, level, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        stencilQuad(world, rect);
        glStencilFunc(GL_EQUAL, level + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

// Undoes pushClip by drawing the same stored world and rect with DECR where the value is level +
// 1, so exactly the pixels raised before return to level. The test goes back to the parent's level
// and is turned off when no stencil clip remains.
void Renderer::popClip() {
    if (clips_.empty()) return;
    Clip c = clips_.back();
    if (c.stencil) {
        int level = 0;
        for (std::size_t i = 0; i + 1 < clips_.size(); ++i) level += clips_[i].stencil ? 1 : 0;
        glStencilFunc(GL_EQUAL, level + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        stencilQuad(c.world, c.rect);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(GL_EQUAL, level, 0xFF);
        if (level == 0) glDisable(GL_STENCIL_TEST);
    }
    clips_.pop_back();
    applyScissor();
}

// ---- solid fills ----

namespace {

// Colour-transform offsets are in 0..255 units, hence the /255. Each channel is clamped, and alpha
// is then scaled by the object alpha. For example, rgb 0xFF8000 with alpha 0.5, an identity
// transform and object alpha 1 gives (0.5, 0.251, 0, 0.5) premultiplied.
void solidColor(const DrawState& state, std::uint32_t rgb, double alpha, float out[4]) {
    double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    double a = clamp01(alpha);
    const ColorTransform& ct = state.color;
    if (!ct.isIdentity()) {
        r = clamp01(r * ct.redMultiplier + ct.redOffset / 255.0);
        g = clamp01(g * ct.greenMultiplier + ct.greenOffset / 255.0);
        b = clamp01(b * ct.blueMultiplier + ct.blueOffset / 255.0);
        a = clamp01(a * ct.alphaMultiplier + ct.alphaOffset / 255.0);
    }
    a *= clamp01(state.alpha);
    out[0] = float(r * a);
    out[1] = float(g * a);
    out[2] = float(b * a);
    out[3] = float(a);
}

}  // namespace

// Applies only for Normal blending with an alpha of exactly 1 and an axis-aligned transform. Only
// a, d, tx and ty are read. Corners go through float first so the decision matches the float
// vertex positions, and min/max accept flipped scales.
bool Renderer::clearInsteadOfFill(const DrawState& state, const Rect& rect, const float color[4]) {
    // Source-over with an alpha of exactly 1 leaves the source colour as it
    // is, which is what a clear writes; the colour mask is always whole here.
    if (!options_.opaqueFillsAsClears || state.blend != Blend::Normal || color[3] != 1.0f) return false;
    const Affine& m = state.world;
    if (!m.axisAligned()) return false;
    // The corners as the vertex path sees them (float positions).
    const double x0 = float(rect.x), x1 = float(rect.x + rect.width);
    const double y0 = float(rect.y), y1 = float(rect.y + rect.height);
    const double ax = m.a * x0 + m.tx, bx = m.a * x1 + m.tx;
    const double ay = m.d * y0 + m.ty, by = m.d * y1 + m.ty;
    // A transform gone infinite or NaN is drawn as before (whatever the GL
    // makes of it), never turned into a clear.
    if (!std::isfinite(ax) || !std::isfinite(bx) || !std::isfinite(ay) || !std::isfinite(by)) return false;
    // The rect must reach both edges in each direction. For example, a width_ of 800 is met by x 0
    // and width 800 under a = 1, tx = 0, giving 0 and 800.
    if (!(std::min(ax, bx) <= 0 && std::max(ax, bx) >= width_ && std::min(ay, by) <= 0 &&
          std::max(ay, by) >= height_))
        return false;
    // A clear ignores the stencil test, so no stencil clip may be in force;
    // a scissor is fine only while it holds the whole target.
    for (const Clip& c : clips_)
        if (c.stencil) return false;
    if (!clips_.empty()) {
        const Clip& c = clips_.back();
        if (c.sx0 > 0 || c.sy0 > 0 || c.sx1 < width_ || c.sy1 < height_) return false;
    }
    // Scissored to the frame, should the framebuffer be larger than the
    // frame drawn into it (a scissor holding the whole framebuffer still
    // clears at full speed).
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width_, height_);
    glClearColor(color[0], color[1], color[2], color[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    applyScissor();
    ++stats_.clears;
    return true;
}

// A fully transparent Normal fill changes nothing and is skipped, but other modes such as Erase
// still alter the destination and are drawn. The six vertices form two triangles: top-left,
// top-right, bottom-left and bottom-left, top-right, bottom-right.
void Renderer::fillRect(const DrawState& state, const Rect& rect, std::uint32_t rgb, double alpha) {
    if (!solid_) return;
    float color[4];
    solidColor(state, rgb, alpha, color);
    if (color[3] <= 0 && state.blend == Blend::Normal) return;
    if (clearInsteadOfFill(state, rect, color)) return;
    const float xy[12] = {float(rect.x),
                          float(rect.y),
                          float(rect.x + rect.width),
                          float(rect.y),
                          float(rect.x),
                          float(rect.y + rect.height),
                          float(rect.x),
                          float(rect.y + rect.height),
                          float(rect.x + rect.width),
                          float(rect.y),
                          float(rect.x + rect.width),
                          float(rect.y + rect.height)};
    fillSolid(state, xy, color);
}

void Renderer::fillTriangles(const DrawState& state, std::span<const float> xy, std::uint32_t rgb,
                             double alpha) {
    // Fewer than 6 floats cannot form a triangle.
    if (!solid_ || xy.size() < 6) return;
    float color[4];
    solidColor(state, rgb, alpha, color);
    if (color[3] <= 0 && state.blend == Blend::Normal) return;
    fillSolid(state, xy, color);
}

// Only whole triangles are drawn: 14 floats give 14 / 6 = 2 triangles, so 6 vertices, and the last
// 2 floats are ignored. The colour uniform is looked up by name on each draw and left unset if the
// program lacks it.
void Renderer::fillSolid(const DrawState& state, std::span<const float> xy, const float color[4]) {
    std::size_t n = xy.size() / 6 * 3;
    if (n == 0) return;
    useProgram(solid_);
    setBlend(state.blend);
    setMatrix(*solid_, state.world);
    if (auto* u = solid_->uniform("stagekit_Color")) glUniform4fv(u->location, 1, color);
    vertices_->reserve(StreamBuffer::aligned(n * 2 * sizeof(float)));
    std::size_t at = vertices_->push(xy.data(), n * 2 * sizeof(float));
    bindAttribute(solid_->builtins().position, 2, at);
    finishAttributes();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::int64_t>(n / 3);
}

// ---- shader fills ----

namespace {

// Uploads the uniforms of `p` that the fill names (missing values read 0).
void setUniforms(const Program& p, const ShaderFill& fill, std::vector<float>& scratch) {
    // Samplers, inactive uniforms, the built-ins bindTextured sets and the solid colour are
    // skipped. Values fill the uniform in order, padded with zeros and with any extra values
    // ignored: a vec3[2] with 4 values gets its last 2 as 0.
    const auto& b = p.builtins();
    for (const auto& u : p.uniforms()) {
        if (u.unit >= 0 || u.location < 0) continue;
        if (u.location == b.matrix || u.location == b.hasColorTransform || u.location == b.textureSize ||
            u.location == b.objectAlpha)
            continue;
        if (u.name == "stagekit_Color") continue;
        const ShaderFill::Param* param = findParam(fill, u.name);
        std::size_t n =
            static_cast<std::size_t>(componentsOfUniform(u.type)) * static_cast<std::size_t>(u.size);
        scratch.assign(n, 0.0f);
        if (param) {
            std::size_t m = std::min(n, param->values.size());
            for (std::size_t i = 0; i < m; ++i) scratch[i] = static_cast<float>(param->values[i]);
        }
        const float* f = scratch.data();
        switch (u.type) {
            case GL_FLOAT:
                glUniform1fv(u.location, u.size, f);
                break;
            case GL_FLOAT_VEC2:
                glUniform2fv(u.location, u.size, f);
                break;
            case GL_FLOAT_VEC3:
                glUniform3fv(u.location, u.size, f);
                break;
            case GL_FLOAT_VEC4:
                glUniform4fv(u.location, u.size, f);
                break;
            case GL_FLOAT_MAT2:
                glUniformMatrix2fv(u.location, u.size, GL_FALSE, f);
                break;
            case GL_FLOAT_MAT3:
                glUniformMatrix3fv(u.location, u.size, GL_FALSE, f);
                break;
            case GL_FLOAT_MAT4:
                glUniformMatrix4fv(u.location, u.size, GL_FALSE, f);
                break;
            // Integer, bool and any unlisted types take values rounded to the nearest integer, so
            // 0.6 becomes 1.
            default: {
                std::vector<GLint> iv(n);
                for (std::size_t i = 0; i < n; ++i) iv[i] = static_cast<GLint>(std::lround(f[i]));
                int c = componentsOfUniform(u.type);
                if (c == 1)
                    glUniform1iv(u.location, u.size, iv.data());
                else if (c == 2)
                    glUniform2iv(u.location, u.size, iv.data());
                else if (c == 3)
                    glUniform3iv(u.location, u.size, iv.data());
                else
                    glUniform4iv(u.location, u.size, iv.data());
            }
        }
    }
}

}  // namespace

// A fill gets its own program only when it gives both sources. The result is null if that program
// does not build or has no main sampler, and every draw then does nothing.
Program* Renderer::programFor(const ShaderFill& fill) {
    Program* p = (fill.vertexSource && fill.fragmentSource)
                     ? programs_->get(*fill.vertexSource, *fill.fragmentSource)
                     : textured_;
    return p && p->mainSampler() ? p : nullptr;
}

// Null when the fill has no sampler named like the program's main sampler, or when the texture
// cache yields nothing; callers then skip the draw.
const TextureCache::Entry* Renderer::mainTexture(const Program& p, const ShaderFill& fill) {
    const ShaderFill::Sampler* mainIn = findSampler(fill, p.mainSampler()->name);
    return mainIn ? textures_->use(mainIn->source, mainIn->filter, mainIn->wrap) : nullptr;
}

// The program is made current first because glUniform calls act on the current program. Extra
// samplers get their first tile or texture 0, and the main sampler's texture is bound later per
// tile. The active texture unit is left at the last extra sampler, so callers select the main unit
// again before binding.
void Renderer::bindTextured(Program& p, const DrawState& state, const ShaderFill& fill,
                            const TextureCache::Entry& tex) {
    useProgram(&p);
    setBlend(state.blend);
    setMatrix(p, state.world);
    const auto& bi = p.builtins();
    if (bi.hasColorTransform >= 0) glUniform1i(bi.hasColorTransform, state.color.isIdentity() ? 0 : 1);
    if (bi.textureSize >= 0) glUniform2f(bi.textureSize, float(tex.width), float(tex.height));
    if (bi.objectAlpha >= 0) glUniform1f(bi.objectAlpha, float(state.alpha));
    setUniforms(p, fill, scratch_);
    // Other samplers: their first tile.
    for (const auto& u : p.uniforms()) {
        if (u.unit < 0 || &u == p.mainSampler()) continue;
        const ShaderFill::Sampler* s = findSampler(fill, u.name);
        const TextureCache::Entry* e = s ? textures_->use(s->source, s->filter, s->wrap) : nullptr;
        glActiveTexture(GL_TEXTURE0 + u.unit);
        glBindTexture(GL_TEXTURE_2D, e ? e->tiles[0].texture : 0);
    }
    // Built-in alpha and colour transform go to every vertex as constant attributes. The offsets
    // are passed raw, in 0..255 units, unlike solidColor.
    constantAttribute(bi.alpha, float(state.alpha), 0, 0, 1);
    const ColorTransform& ct = state.color;
    constantAttribute(bi.colorMultiplier, float(ct.redMultiplier), float(ct.greenMultiplier),
                      float(ct.blueMultiplier), float(ct.alphaMultiplier));
    constantAttribute(bi.colorOffset, float(ct.redOffset), float(ct.greenOffset), float(ct.blueOffset),
                      float(ct.alphaOffset));

    // The program's own attributes that the fill gives values for; the
    // others read a constant 0.
    customs_.clear();
    // Attributes with values are collected in customs_ to be streamed per vertex; those without
    // are fixed at 0 as constants.
    for (const auto& a : p.attributes()) {
        if (a.location < 0 || isBuiltinAttribute(p, a.location)) continue;
        const ShaderFill::Param* param = findParam(fill, a.name);
        if (!param || param->values.empty())
            constantAttribute(a.location, 0, 0, 0, 0);
        else
            customs_.push_back({a.location, a.components, param});
    }
}

// Lays out one block per custom attribute in customs_ order, each holding vcount × components
// floats, with short value lists padded with zeros. With components 1 and 2 and 4 vertices, the
// blocks are floats 0..3 and 4..11. This must run after bindTextured, whose setUniforms also uses
// scratch_, and bindVertices reads the same layout.
void Renderer::copyCustoms(std::size_t vcount) {
    std::size_t total = 0;
    for (const auto& c : customs_) total += vcount * static_cast<std::size_t>(c.components);
    if (scratch_.size() < total) scratch_.resize(total);
    float* out = scratch_.data();
    for (const auto& c : customs_) {
        const std::size_t need = vcount * static_cast<std::size_t>(c.components);
        const std::size_t have = std::min(need, c.param->values.size());
        const double* in = c.param->values.data();
        for (std::size_t k = 0; k < have; ++k) out[k] = static_cast<float>(in[k]);
        std::fill(out + have, out + need, 0.0f);
        out += need;
    }
}

// Each block is aligned separately because each is pushed on its own; the total is what a draw
// reserves before its pushes.
std::size_t Renderer::vertexBytes(std::size_t vcount) const {
    std::size_t total = StreamBuffer::aligned(vcount * kVertexFloats * sizeof(float));
    for (const auto& c : customs_)
        total += StreamBuffer::aligned(vcount * static_cast<std::size_t>(c.components) * sizeof(float));
    return total;
}

// Position sits at `at` and texture coordinates 8 bytes later, with a 16-byte stride; each custom
// block is pushed now as its own tightly packed array.
void Renderer::bindVertices(const Program& p, std::size_t vcount, std::size_t at) {
    const auto& bi = p.builtins();
    // One interleaved stream of x, y, u, v.
    constexpr int stride = kVertexFloats * sizeof(float);
    bindAttribute(bi.position, 2, at, stride);
    bindAttribute(bi.textureCoord, 2, at + 2 * sizeof(float), stride);
    std::size_t off = 0;
    for (const auto& c : customs_) {
        std::size_t floats = vcount * static_cast<std::size_t>(c.components);
        bindAttribute(c.location, c.components,
                      vertices_->push(scratch_.data() + off, floats * sizeof(float)));
        off += floats;
    }
    finishAttributes();
}

// vertexData_ must already hold vcount interleaved vertices.
void Renderer::pushVertices(const Program& p, std::size_t vcount) {
    vertices_->reserve(vertexBytes(vcount));
    bindVertices(p, vcount, vertices_->push(vertexData_.data(), vcount * kVertexFloats * sizeof(float)));
}

namespace {

// Four corners per quad (top-left, top-right, bottom-left, bottom-right) as
// x, y, u, v, the transform read in the batch's own form.
template <native::geom::QuadBatch::Form form>
void writeQuads(const native::geom::QuadBatch& batch, double texWidth, double texHeight, float* out) {
    // Corner k takes its u column from bit 0 and its v row from bit 1, so k = 0..3 is (0,0),
    // (w,0), (0,h), (w,h), matching the shared quad indices. Texture coordinates are normalised: x
    // 32, width 64 in a 256-wide texture gives u of 0.125 and 0.375.
    const std::size_t n = batch.count();
    native::geom::QuadSource r;
    native::geom::QuadTransform m;
    for (std::size_t i = 0; i < n; ++i) {
        // A source that cannot be read still yields four vertices, from an empty rectangle, so
        // quad indices and custom arrays keep their positions.
        if (!batch.source(i, r)) r = {};  // keeps vertex i·4 in step with the per-vertex arrays
        if constexpr (form != native::geom::QuadBatch::Form::None) m = batch.transform(i);
        const double us[2] = {0, r.width}, vs[2] = {0, r.height};
        // The two columns and rows of texture coordinates, each worked out once.
        const float tu[2] = {float((r.x + us[0]) / texWidth), float((r.x + us[1]) / texWidth)};
        const float tv[2] = {float((r.y + vs[0]) / texHeight), float((r.y + vs[1]) / texHeight)};
        for (int k = 0; k < 4; ++k) {
            const double u = us[k & 1], v = vs[k >> 1];
            out[0] = float(m.mapX(u, v));
            out[1] = float(m.mapY(u, v));
            out[2] = tu[k & 1];
            out[3] = tv[k >> 1];
            out += 4;
        }
    }
}

}  // namespace

// The runtime form picks a compile-time instance, keeping the form test out of the per-quad loop.
void Renderer::writeQuadVertices(const QuadBatch& batch, double texWidth, double texHeight, float* out) {
    switch (batch.form()) {
        case QuadBatch::Form::Matrix:
            writeQuads<QuadBatch::Form::Matrix>(batch, texWidth, texHeight, out);
            break;
        case QuadBatch::Form::Offset:
            writeQuads<QuadBatch::Form::Offset>(batch, texWidth, texHeight, out);
            break;
        case QuadBatch::Form::None:
            writeQuads<QuadBatch::Form::None>(batch, texWidth, texHeight, out);
            break;
    }
}

// Custom values are gathered first, since bindVertices pushes them from scratch_. When the stream
// can be mapped, vertices are written straight into it. An unmap that reports lost contents falls
// through to writing them on the CPU and pushing a copy.
std::size_t Renderer::streamQuads(const Program& p, const QuadBatch& batch, double texWidth,
                                  double texHeight) {
    const std::size_t vcount = batch.count() * 4;
    copyCustoms(vcount);
    const std::size_t bytes = vcount * kVertexFloats * sizeof(float);
    vertices_->reserve(vertexBytes(vcount));
    // Written straight into the stream where the GL lets us map it.
    std::size_t at = 0;
    if (void* mapped = vertices_->map(bytes, at)) {
        writeQuadVertices(batch, texWidth, texHeight, static_cast<float*>(mapped));
        if (vertices_->unmap()) {
            bindVertices(p, vcount, at);
            return vcount;
        }
        // The GL lost the mapped data: written again below.
        vertices_->reserve(vertexBytes(vcount));
    }
    // Every float up to the end is written: grown, never cleared.
    if (vertexData_.size() < vcount * kVertexFloats) vertexData_.resize(vcount * kVertexFloats);
    writeQuadVertices(batch, texWidth, texHeight, vertexData_.data());
    bindVertices(p, vcount, vertices_->push(vertexData_.data(), bytes));
    return vcount;
}

// Used for textures split into tiles. Each quad is cut to the area the tile owns, so each part of
// the bitmap is drawn from exactly one tile. Texture coordinates are taken relative to the tile's
// full rectangle. Skipped quads emit nothing, so corner values are still indexed by the source
// quad i.
std::size_t Renderer::tileVertices(const QuadBatch& batch, const TileRect& t) {
    vertexData_.clear();
    // Rows hold all custom values of one vertex; regrouped per attribute below.
    std::vector<float>& rows = tileRows_;
    rows.clear();
    // Value j of custom attribute c at corner k of quad i (0 past the end).
    auto cornerValue = [](const CustomAttribute& c, std::size_t i, int k, int j) -> double {
        std::size_t at = (i * 4 + static_cast<std::size_t>(k)) * static_cast<std::size_t>(c.components) +
                         static_cast<std::size_t>(j);
        return at < c.param->values.size() ? c.param->values[at] : 0.0;
    };
    native::geom::QuadSource r;
    for (std::size_t i = 0; i < batch.count(); ++i) {
        if (!batch.source(i, r) || r.width <= 0 || r.height <= 0) continue;
        // The part of the rectangle that this tile owns.
        double sx0 = std::max(r.x, double(t.ownX)),
               sx1 = std::min(r.x + r.width, double(t.ownX + t.ownWidth));
        double sy0 = std::max(r.y, double(t.ownY)),
               sy1 = std::min(r.y + r.height, double(t.ownY + t.ownHeight));
        if (sx1 <= sx0 || sy1 <= sy0) continue;
        native::geom::QuadTransform m = batch.transform(i);
        const double us[2] = {sx0 - r.x, sx1 - r.x}, vs[2] = {sy0 - r.y, sy1 - r.y};
        for (int k = 0; k < 4; ++k) {
            double u = us[k & 1], v = vs[k >> 1];
            vertexData_.insert(vertexData_.end(),
                               {float(m.mapX(u, v)), float(m.mapY(u, v)), float((r.x + u - t.x) / t.width),
                                float((r.y + v - t.y) / t.height)});
            // Custom values are interpolated across the quad.
            double fu = u / r.width, fv = v / r.height;
            for (const auto& c : customs_)
                for (int j = 0; j < c.components; ++j)
                    rows.push_back(static_cast<float>((1 - fu) * (1 - fv) * cornerValue(c, i, 0, j) +
                                                      fu * (1 - fv) * cornerValue(c, i, 1, j) +
                                                      (1 - fu) * fv * cornerValue(c, i, 2, j) +
                                                      fu * fv * cornerValue(c, i, 3, j)));
        }
    }
    // Rows of all custom values per vertex are regrouped into per-attribute blocks, matching
    // copyCustoms, so bindVertices reads them unchanged. With components 1 and 2, a row is [a, b0,
    // b1], and scratch_ becomes all a values followed by all b pairs.
    const std::size_t vcount = vertexData_.size() / kVertexFloats;
    const std::size_t rowFloats = vcount ? rows.size() / vcount : 0;
    scratch_.clear();
    std::size_t base = 0;
    for (const auto& c : customs_) {
        for (std::size_t v = 0; v < vcount; ++v)
            for (int j = 0; j < c.components; ++j)
                scratch_.push_back(rows[v * rowFloats + base + static_cast<std::size_t>(j)]);
        base += static_cast<std::size_t>(c.components);
    }
    return vcount;
}

// Nothing is drawn without a program, quads or main texture. A single-tile texture streams the
// whole batch with coordinates over the full texture. A tiled one builds cut vertices per tile and
// skips tiles no quad touches.
void Renderer::drawQuads(const DrawState& state, const ShaderFill& fill, std::span<const double> rects,
                         std::span<const int> indices, std::span<const double> transforms) {
    Program* p = programFor(fill);
    if (!p) return;
    const QuadBatch batch(rects, indices, transforms);
    if (batch.count() == 0) return;
    const TextureCache::Entry* tex = mainTexture(*p, fill);
    if (!tex) return;

    bindTextured(*p, state, fill, *tex);
    // bindTextured left another unit active, so the main sampler's unit is selected before tiles
    // are bound.
    glActiveTexture(GL_TEXTURE0 + p->mainSampler()->unit);
    const bool single = tex->tiles.size() == 1;
    for (const auto& tile : tex->tiles) {
        std::size_t vcount = 0;
        if (single) {
            vcount = streamQuads(*p, batch, tex->width, tex->height);
        } else {
            vcount = tileVertices(batch, tile.rect);
            if (vcount == 0) continue;
            pushVertices(*p, vcount);
        }
        glBindTexture(GL_TEXTURE_2D, tile.texture);
        std::size_t quads = vcount / 4;
        // Also rebinds the shared quad index buffer that the draw reads from offset 0.
        ensureQuadIndices(quads);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.quads += static_cast<std::int64_t>(quads);
    }
}

// The sampler is named "bitmap", so mainTexture finds it only when the standard program's main
// sampler has that name. Without a source rectangle, the whole bitmap is drawn.
void Renderer::drawBitmap(const DrawState& state, const TextureSource& bitmap, Filter filter,
                          const Rect* source) {
    ShaderFill& fill = bitmapFill_;
    fill.samplers.clear();
    fill.samplers.push_back({"bitmap", bitmap, filter, Wrap::Clamp});
    double r[4] = {0, 0, double(bitmap.width), double(bitmap.height)};
    if (source) {
        r[0] = source->x;
        r[1] = source->y;
        r[2] = source->width;
        r[3] = source->height;
    }
    drawQuads(state, fill, r, {}, {});
}

// Without indices, consecutive vertices form triangles and 1 or 2 leftover vertices are ignored (7
// vertices use 0..5). Given indices drop leftover entries and any triangle naming a missing
// vertex, such as (0,1,4) with 4 vertices. False means nothing is left to draw.
bool Renderer::triangleIndices(std::size_t vcount, std::span<const int> indices) {
    // Given, or consecutive vertices; triangles naming a vertex that does
    // not exist are dropped.
    triIndices_.clear();
    if (indices.empty()) {
        for (std::size_t i = 0; i + 3 <= vcount; i += 3)
            for (int k = 0; k < 3; ++k) triIndices_.push_back(static_cast<std::uint32_t>(i + k));
    } else {
        auto ok = [&](int v) { return v >= 0 && static_cast<std::size_t>(v) < vcount; };
        for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
            int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            if (!ok(a) || !ok(b) || !ok(c)) continue;
            triIndices_.insert(triIndices_.end(), {std::uint32_t(a), std::uint32_t(b), std::uint32_t(c)});
        }
    }
    return !triIndices_.empty();
}

void Renderer::drawTriangles(const DrawState& state, const ShaderFill& fill, std::span<const double> vertices,
                             std::span<const int> indices, std::span<const double> uvt) {
    Program* p = programFor(fill);
    const std::size_t vcount = vertices.size() / 2;
    if (!p || vcount == 0) return;
    const TextureCache::Entry* tex = mainTexture(*p, fill);
    if (!tex || !triangleIndices(vcount, indices)) return;

    bindTextured(*p, state, fill, *tex);
    // A tiled bitmap is sampled from its first tile only.
    const TextureCache::Tile& tile = tex->tiles[0];
    // uvt holds (u, v, t) triples when it has three values per vertex, otherwise (u, v) pairs; t
    // is never read.
    const std::size_t uvStride = uvt.size() >= vcount * 3 ? 3 : 2;
    if (vertexData_.size() < vcount * kVertexFloats) vertexData_.resize(vcount * kVertexFloats);
    for (std::size_t v = 0; v < vcount; ++v) {
        float* out = &vertexData_[v * kVertexFloats];
        out[0] = float(vertices[v * 2]);
        out[1] = float(vertices[v * 2 + 1]);
        // A vertex whose pair is not fully present reads u and v as 0.
        double u = v * uvStride + 1 < uvt.size() ? uvt[v * uvStride] : 0;
        double w = v * uvStride + 1 < uvt.size() ? uvt[v * uvStride + 1] : 0;
        // Normalised coordinates are moved into the first tile's space. For example, a 4096-wide
        // texture whose tile starts at x 0 with width 2048 maps u = 0.25 to 1024 / 2048 = 0.5.
        out[2] = float((u * tex->width - tile.rect.x) / tile.rect.width);
        out[3] = float((w * tex->height - tile.rect.y) / tile.rect.height);
    }
    copyCustoms(vcount);
    pushVertices(*p, vcount);
    glActiveTexture(GL_TEXTURE0 + p->mainSampler()->unit);
    glBindTexture(GL_TEXTURE_2D, tile.texture);
    // Indices go through the index stream, and the draw reads them at byte offset `at` within it.
    std::size_t ibytes = triIndices_.size() * sizeof(std::uint32_t);
    indices_->reserve(StreamBuffer::aligned(ibytes));
    std::size_t at = indices_->push(triIndices_.data(), ibytes);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(triIndices_.size()), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(at)));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<std::int64_t>(triIndices_.size() / 3);
}

}  // namespace native::gl
