#pragma once
// Draws into the current GL context's bound framebuffer: solid rectangles,
// bitmaps, batches of textured quads and triangles through shader programs
// built from their sources, under clip rectangles (scissor when the transform
// only scales and translates, stencil otherwise) and blend modes on
// premultiplied colour. Stage coordinates are pixels, origin top-left.
//
// Make and destroy it with its context current; it keeps its buffers,
// programs and textures for the whole run.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "native/gl/Glsl.h"
#include "native/gl/TextureCache.h"
#include "native/gl/Types.h"

namespace native::geom {
class QuadBatch;
}

namespace native::gl {

class ProgramCache;
class TextureCache;
class StreamBuffer;
class Program;

// The inputs of one shader fill, as the display layer captured them.
struct ShaderFill {
    // Null sources use the renderer's own textured program.
    const std::string* vertexSource = nullptr;
    const std::string* fragmentSource = nullptr;

    // An attribute (values for every vertex of the draw in order) or a
    // uniform (element 0.. of its value), by the name the sources declare.
    // Values that are missing read as 0; nothing is read past `values`' end.
    struct Param {
        std::string_view name;
        std::span<const double> values;
    };
    struct Sampler {
        std::string_view name;
        TextureSource source;
        Filter filter = Filter::Nearest;
        Wrap wrap = Wrap::Clamp;
    };
    std::vector<Param> params;
    std::vector<Sampler> samplers;
};

class Renderer {
public:
    struct Options {
        // Largest texture side to use; 0 takes the context's limit. A smaller
        // value forces tiling (tests use it).
        int maxTextureSize = 0;
        // The GLSL dialect to compile for; by default 3.30 when the context
        // offers GL 3.3, else 1.20.
        std::optional<GlslDialect> dialect;
        // An opaque solid rectangle that covers the whole target under no
        // cutting clip, in the normal blend mode, is written with a clear
        // (the same pixels, no blending). Off draws it as triangles.
        bool opaqueFillsAsClears = true;
        // Quad vertices are written straight into the mapped vertex stream
        // where the GL can map buffers; off copies them in (tests compare).
        bool mapVertexStream = true;
    };
    struct Stats {
        int drawCalls = 0;
        std::int64_t quads = 0;
        std::int64_t triangles = 0;
        int clears = 0;  // solid fills written as a clear (not draw calls)
    };

    Renderer();
    explicit Renderer(Options options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    GlslDialect dialect() const { return dialect_; }

    // Starts a frame of width × height pixels: viewport, projection, and a
    // clear to the given unpremultiplied ARGB colour when one is given (the
    // stage passes its opaque background).
    void beginFrame(int width, int height, std::optional<std::uint32_t> clearArgb);
    // Ends the frame (textures unused for a long time are dropped).
    void endFrame();

    // Clips everything drawn until the matching popClip to `rect` as mapped
    // by `world`, intersected with the clips already in force.
    void pushClip(const Affine& world, const Rect& rect);
    void popClip();
    int clipDepth() const { return static_cast<int>(clips_.size()); }

    // A solid rectangle of an unpremultiplied RGB colour at `alpha`, under
    // the state's transform, alpha and colour transform.
    void fillRect(const DrawState& state, const Rect& rect, std::uint32_t rgb, double alpha);
    // A solid polygon set, given as triangles (x, y pairs, 3 vertices each).
    void fillTriangles(const DrawState& state, std::span<const float> xy, std::uint32_t rgb, double alpha);

    // A bitmap (or the part `source` of it) at the origin of the state's
    // transform, with the renderer's own program.
    void drawBitmap(const DrawState& state, const TextureSource& bitmap, Filter filter,
                    const Rect* source = nullptr);

    // Quads: `rects` holds x, y, width, height of each source rectangle in
    // the fill's main bitmap, in pixels; quad i uses rectangle indices[i]
    // (or i without indices) and transform i: 6 numbers (a, b, c, d, tx, ty)
    // or 2 (tx, ty) per quad; none means identity. Four vertices per quad,
    // corners in the order top-left, top-right, bottom-left, bottom-right.
    // One draw call (one per touched tile for a tiled bitmap).
    void drawQuads(const DrawState& state, const ShaderFill& fill, std::span<const double> rects,
                   std::span<const int> indices, std::span<const double> transforms);

    // Textured triangles: `vertices` x, y pairs; `indices` three per triangle
    // (none: consecutive vertices); `uvt` u, v (or u, v, t) per vertex, 0..1
    // across the main bitmap. Both windings are drawn.
    void drawTriangles(const DrawState& state, const ShaderFill& fill, std::span<const double> vertices,
                       std::span<const int> indices, std::span<const double> uvt);

    // Waits until the GL has finished everything issued (benchmarks).
    void finish();

    // Textures of a bitmap that was disposed.
    void releaseBitmap(std::uint64_t id);

    const Stats& stats() const { return stats_; }
    TextureCache& textures() { return *textures_; }
    ProgramCache& programs() { return *programs_; }
    StreamBuffer& vertexStream() { return *vertices_; }
    int maxTextureSize() const { return maxTextureSize_; }
    bool hasStencil() const { return stencilBits_ > 0; }

private:
    struct Clip {
        bool stencil = false;
        int sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;  // scissor in frame pixels (y down)
        Affine world;
        Rect rect;
    };
    void useProgram(Program* p);
    void setBlend(Blend b);
    void applyScissor();
    void stencilQuad(const Affine& world, const Rect& rect);
    void setMatrix(const Program& p, const Affine& world);
    void bindAttribute(int location, int components, std::size_t offset, int stride = 0);
    void constantAttribute(int location, float x, float y, float z, float w);
    void finishAttributes();
    void ensureQuadIndices(std::size_t quads);
    // Writes the premultiplied colour as a clear when a fill of `rect` under
    // `state` would cover every pixel of the target with it; false when the
    // fill must be drawn.
    bool clearInsteadOfFill(const DrawState& state, const Rect& rect, const float color[4]);
    void fillSolid(const DrawState& state, std::span<const float> xy, const float color[4]);

    // Steps of a textured draw (quads or triangles).
    using QuadBatch = native::geom::QuadBatch;
    struct CustomAttribute {
        int location;
        int components;
        const ShaderFill::Param* param;
    };
    Program* programFor(const ShaderFill& fill);
    const TextureCache::Entry* mainTexture(const Program& p, const ShaderFill& fill);
    // Program, blend, matrix, uniforms, other samplers and constant
    // attributes; gathers the custom attributes the fill gives values for.
    void bindTextured(Program& p, const DrawState& state, const ShaderFill& fill,
                      const TextureCache::Entry& tex);
    // Straight copies of the custom per-vertex arrays for vcount vertices,
    // padded with 0.
    void copyCustoms(std::size_t vcount);
    // Positions and texture coordinates of every quad over a single-tile
    // texture, interleaved into `out`.
    static void writeQuadVertices(const QuadBatch& batch, double texWidth, double texHeight, float* out);
    // Streams and binds them with the custom values; returns the vertex count.
    std::size_t streamQuads(const Program& p, const QuadBatch& batch, double texWidth, double texHeight);
    // Vertices of the parts of every quad that one tile owns, into vertexData_.
    std::size_t tileVertices(const QuadBatch& batch, const TileRect& tile);
    // Stream room for vcount vertices and their custom values.
    std::size_t vertexBytes(std::size_t vcount) const;
    // Binds vcount interleaved vertices at byte `at` of the stream, after
    // streaming the custom arrays.
    void bindVertices(const Program& p, std::size_t vcount, std::size_t at);
    // Streams vertexData_ and the custom arrays and binds them.
    void pushVertices(const Program& p, std::size_t vcount);
    bool triangleIndices(std::size_t vcount, std::span<const int> indices);

    Options options_;
    GlslDialect dialect_ = GlslDialect::Core330;
    int maxTextureSize_ = 0;
    int stencilBits_ = 0;
    bool stencilCleared_ = false;  // this frame
    unsigned vao_ = 0;
    unsigned quadIndices_ = 0;
    std::size_t quadIndexCapacity_ = 0;
    std::unique_ptr<ProgramCache> programs_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<StreamBuffer> vertices_;
    std::unique_ptr<StreamBuffer> indices_;
    Program* textured_ = nullptr;
    Program* solid_ = nullptr;
    Program* current_ = nullptr;
    std::optional<Blend> blend_;
    int width_ = 0, height_ = 0;
    std::vector<Clip> clips_;
    unsigned enabledMask_ = 0;
    unsigned usedMask_ = 0;
    Stats stats_;
    // Scratch arrays kept between draws so steady frames do not allocate.
    // Vertices of textured draws, interleaved: x, y, u, v.
    static constexpr std::size_t kVertexFloats = 4;
    std::vector<float> vertexData_, scratch_, tileRows_;
    // drawBitmap's fill, kept with its room between draws.
    ShaderFill bitmapFill_;
    std::vector<CustomAttribute> customs_;
    std::vector<std::uint32_t> triIndices_;
};

}  // namespace native::gl
