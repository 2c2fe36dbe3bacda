#pragma once
// Draws a stage's display list with OpenGL: the normal path of a GL window.
//
// Transforms are concatenated down the tree, alpha and colour transforms
// likewise, invisible subtrees are skipped, a scroll rectangle clips its
// object (scissor when the transform only scales and translates, stencil
// otherwise) and blend modes work on premultiplied colour. Bitmaps are
// textured quads; solid rectangles, drawQuads and drawTriangles of shader or
// bitmap fills go to the GPU directly, one draw call per drawQuads command.
// Other vector content and text fields are painted with cairo into a cached
// texture per object, painted again only when they change.
//
// With a window, the frame goes to the window's drawable (its context made
// current; the main loop swaps). Without one (tests, benchmarks), it goes to
// an off-screen framebuffer of the stage's size in whatever context is
// current, and can be read back with pixel().
#include <cstdint>
#include <memory>

#include "stagekit/display/StageRenderer.h"

namespace native::gl {
class Renderer;
}

namespace stagekit::render {

class GlStageRenderer : public display::StageRenderer {
public:
    struct Options {
        // Largest texture side (0: the context's); smaller forces tiling.
        int maxTextureSize = 0;
    };
    GlStageRenderer();
    explicit GlStageRenderer(Options options);
    ~GlStageRenderer() override;

    void render(display::Stage& stage, hostkit::app::Window* window) override;
    void resize(int width, int height) override;

    // Off-screen frames: 0xAARRGGBB of a pixel of the last frame (0 outside).
    std::uint32_t pixel(int x, int y);

    struct FrameStats {
        int drawCalls = 0;
        std::int64_t quads = 0;
        int rasterPaints = 0;  // objects painted with cairo this frame
    };
    const FrameStats& stats() const { return stats_; }
    // The GL renderer (null before the first frame).
    native::gl::Renderer* gl() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
};

}  // namespace stagekit::render
