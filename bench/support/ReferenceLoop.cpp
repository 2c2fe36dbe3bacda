/*
 * Draws textured quads with plain GL, as a baseline to set against the stage renderer on the same
 * context. The constructor compiles a GLSL 3.30 or 1.20 program, chosen by the context version,
 * and uploads the sheet once. Each draw builds four vertices per quad on the CPU, streams them
 * into the vertex buffer and issues one indexed call. Both the constructor and each draw record
 * the GL state in a SavedState first and restore it last. The build and submit times of the last
 * draw are kept for the caller.
 */
#include "support/ReferenceLoop.h"

#include <epoxy/gl.h>

#include <chrono>
#include <string>

#include "runtime/Exception.h"

namespace benchsupport {

namespace {

// Uses the monotonic clock, so the measured spans never go backwards when the wall clock is
// changed.
std::int64_t clockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// aPos is in pixels with y pointing down, and uScale is 2/width and 2/height. For a width of 640,
// x = 320 maps to 0 and x = 640 maps to 1, while y = 0 maps to the top edge (1).
const char* const kVertex330 = R"(#version 330 core
in vec2 aPos;
in vec2 aUv;
uniform vec2 uScale;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";
const char* const kFragment330 = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";
// The same shaders in GLSL 1.20, for contexts older than 3.3, where the VAO is skipped as well.
const char* const kVertex120 = R"(#version 120
attribute vec2 aPos;
attribute vec2 aUv;
uniform vec2 uScale;
varying vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";
const char* const kFragment120 = R"(#version 120
varying vec2 vUv;
uniform sampler2D uTex;
void main() { gl_FragColor = texture2D(uTex, vUv); }
)";

// Returns a compiled shader, or throws with the driver's log, cut to 1023 characters, after
// deleting the failed shader.
GLuint compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw runtime::Exception(std::string("reference loop shader: ") + log);
    }
    return s;
}

// The GL state the loop changes, taken before a frame and put back after it.
struct SavedState {
    GLint program = 0, vao = 0, arrayBuffer = 0, framebuffer = 0, activeTexture = 0, texture = 0;
    GLint viewport[4] = {};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLboolean blend = GL_FALSE, scissor = GL_FALSE, stencil = GL_FALSE, depth = GL_FALSE;
    GLfloat clear[4] = {};
    bool hasVao = false;

    // The query switches to texture unit 0 to read its 2D binding. restore therefore binds the
    // texture before it puts the recorded active unit back, so the binding lands on unit 0.
    explicit SavedState(bool withVao) : hasVao(withVao) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        // The VAO binding is read and written only on 3.3 contexts, which are the only ones where
        // this loop creates a VAO.
        if (hasVao) glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        depth = glIsEnabled(GL_DEPTH_TEST);
    }
    void restore() const {
        auto enable = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        glUseProgram(static_cast<GLuint>(program));
        if (hasVao) glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        enable(GL_BLEND, blend);
        enable(GL_SCISSOR_TEST, scissor);
        enable(GL_STENCIL_TEST, stencil);
        enable(GL_DEPTH_TEST, depth);
    }
};

}  // namespace

struct ReferenceLoop::Gl {
    // True when the context is GL 3.3 or newer, because libepoxy reports the version as 10 × major
    // + minor.
    bool core = false;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
    GLint pos = -1, uv = -1, scale = -1, sampler = -1;
    // The number of quads the index buffer currently covers, which starts at 0 so the first
    // non-empty draw fills it.
    std::size_t indexQuads = 0;
};

ReferenceLoop::ReferenceLoop(const std::uint32_t* pixels, int width, int height)
    : gl_(std::make_unique<Gl>()) {
    Gl& g = *gl_;
    g.core = epoxy_gl_version() >= 33;
    // The context comes back exactly as it was, even though the constructor binds its own VAO,
    // buffers and texture.
    SavedState saved(g.core);
    GLuint vs = compile(GL_VERTEX_SHADER, g.core ? kVertex330 : kVertex120);
    GLuint fs = compile(GL_FRAGMENT_SHADER, g.core ? kFragment330 : kFragment120);
    g.program = glCreateProgram();
    glAttachShader(g.program, vs);
    glAttachShader(g.program, fs);
    glLinkProgram(g.program);
    // Shaders stay attached to the program after they are deleted, so only the linked program
    // needs to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
    if (!ok) throw runtime::Exception("reference loop: the program does not link");
    g.pos = glGetAttribLocation(g.program, "aPos");
    g.uv = glGetAttribLocation(g.program, "aUv");
    g.scale = glGetUniformLocation(g.program, "uScale");
    g.sampler = glGetUniformLocation(g.program, "uTex");

    if (g.core) glGenVertexArrays(1, &g.vao);
    // The VAO is bound before the element buffer, so on core contexts the index buffer binding is
    // recorded in this VAO.
    if (g.core) glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);

    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // 0xAARRGGBB in native (little-endian) order is B, G, R, A in memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
    saved.restore();
}

// The GL context must still be current here. The VAO is deleted only when one was created.
ReferenceLoop::~ReferenceLoop() {
    Gl& g = *gl_;
    glDeleteTextures(1, &g.texture);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    glDeleteProgram(g.program);
}

void ReferenceLoop::draw(int width, int height, std::span<const Quad> quads) {
    Gl& g = *gl_;
    SavedState saved(g.core);
    // Draws into the window framebuffer (0) with every test that could clip a quad turned off.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // An empty span clears the frame and returns. buildNs and submitNs keep the values of the last
    // non-empty draw.
    if (quads.empty()) {
        saved.restore();
        return;
    }

    // Four corners per quad: x, y, u, v.
    const std::int64_t t0 = clockNs();
    // 16 floats per quad: 100 quads take 1,600 floats, or 6,400 bytes. The vector is reused, so it
    // only reallocates when a frame has more quads than any before it.
    vertices_.resize(quads.size() * 16);
    float* v = vertices_.data();
    for (const Quad& q : quads) {
        // Corner order is top-left, top-right, bottom-left, bottom-right, which the index pattern
        // below depends on.
        const float x1 = q.x + q.width, y1 = q.y + q.height;
        v[0] = q.x, v[1] = q.y, v[2] = q.u0, v[3] = q.v0;
        v[4] = x1, v[5] = q.y, v[6] = q.u1, v[7] = q.v0;
        v[8] = q.x, v[9] = y1, v[10] = q.u0, v[11] = q.v1;
        v[12] = x1, v[13] = y1, v[14] = q.u1, v[15] = q.v1;
        v += 16;
    }
    const std::int64_t t1 = clockNs();

    glUseProgram(g.program);
    if (g.core) glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // The index buffer is rebuilt only when it grows, and smaller frames use its prefix. Quad 0
    // gets 0,1,2 and 1,3,2, while quad 1 starts at base 4.
    if (quads.size() > g.indexQuads) {
        std::vector<std::uint32_t> indices(quads.size() * 6);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const auto b = static_cast<std::uint32_t>(i * 4);
            const std::uint32_t tri[6] = {b, b + 1, b + 2, b + 1, b + 3, b + 2};
            for (int k = 0; k < 6; ++k) indices[i * 6 + k] = tri[k];
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(),
                     GL_STATIC_DRAW);
        g.indexQuads = quads.size();
    }
    // A fresh store every frame, so the driver never waits for the last one.
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    glEnableVertexAttribArray(static_cast<GLuint>(g.pos));
    // The stride is 16 bytes (four floats): position at offset 0 and uv at offset 8.
    glVertexAttribPointer(static_cast<GLuint>(g.pos), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(g.uv));
    glVertexAttribPointer(static_cast<GLuint>(g.uv), 2, GL_FLOAT, GL_FALSE, 16,
                          reinterpret_cast<const void*>(8));
    glUniform2f(g.scale, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    glUniform1i(g.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glEnable(GL_BLEND);
    // The sheet is premultiplied, so the source is added unscaled and the destination is scaled by
    // one minus the source alpha.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_INT, nullptr);
    // Without a VAO, the attribute arrays and the element binding are global state. They are
    // switched off here because SavedState does not record them.
    if (!g.core) {
        glDisableVertexAttribArray(static_cast<GLuint>(g.pos));
        glDisableVertexAttribArray(static_cast<GLuint>(g.uv));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    saved.restore();
    // buildNs covers only the vertex loop. submitNs runs from there through the restore, including
    // any index rebuild when the buffer grows.
    buildNs_ = t1 - t0;
    submitNs_ = clockNs() - t1;
}

}  // namespace benchsupport
