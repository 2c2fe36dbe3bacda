#pragma once
// The tile render method's target: draws become textured quads (and
// triangles) in its draw stack, one batch per run of quads that share a
// graphic and every setting, and the finished stack is turned into vector
// drawing on its `canvas`, a sprite under the camera's clipping node that
// the camera's scale places. Background and effect fills are drawn on the
// canvas itself. The target owns the canvas and the stack, and the camera
// offers them under its own names (canvas(), startQuadBatch(),
// clearDrawStack(), render()). The game's frame empties and renders the
// stack through the camera; the draws the camera hands over go to
// drawPixels and copyPixels here, which open their batches themselves.
#include <memory>

#include "orb/OrbRenderTarget.h"
#include "orb/math/OrbMatrix.h"

namespace orb::graphics::tile {
class OrbDrawBaseItem;
class OrbDrawTrianglesItem;
}  // namespace orb::graphics::tile

namespace orb {

class OrbTileTarget final : public OrbRenderTarget {
public:
    using DrawItem = graphics::tile::OrbDrawBaseItem;
    using TrianglesRef = std::shared_ptr<graphics::tile::OrbDrawTrianglesItem>;

    explicit OrbTileTarget(OrbCamera& camera) : OrbRenderTarget(camera, false) {}
    ~OrbTileTarget() override;

    void build(stagekit::display::Sprite& clip) override;
    void release(const std::shared_ptr<stagekit::display::Sprite>& clip) override;
    stagekit::display::DisplayObject* pictureNode() const override;
    void scaled() override {}
    void placeNodes() override;
    void checkResize() override {}

    void beginFrame() override;
    // Each item of the stack, in drawing order, draws into the canvas.
    void render() override;
    void endFrame() override {}

    // One quad joins the newest batch when it is the stack's last item and
    // takes the draw's graphic and states, else a new batch.
    void drawPixels(const FrameRef& frame, const BitmapRef& pixels, const OrbDrawStates& states) override;
    void copyPixels(const FrameRef& frame, const BitmapRef& pixels,
                    const stagekit::geom::Rectangle* sourceRect, const stagekit::geom::Point& destPoint,
                    const OrbDrawStates& states) override;
    void fill(int color, bool blendAlpha, double fxAlpha,
              std::shared_ptr<stagekit::display::Graphics> graphics) override;
    void fillEffect(int rgb, double opacity) override;

    // The quad batch to add a draw with these states to: the newest one when
    // it is the current item and matches in every setting (the graphic, the
    // transform's two colour tests, blend, smoothing, shader), else a new one
    // from the free list. The states' matrix is not read.
    const QuadsRef& startQuadBatch(const std::shared_ptr<graphics::OrbGraphic>& graphic,
                                   const OrbDrawStates& states) override;
    // Resets every item of this frame and parks it on its free list; the
    // oldest item ends on top, so the next frame reuses items in order.
    void clearDrawStack() override;

    const std::shared_ptr<stagekit::display::Sprite>& canvas() const override { return _canvas; }

    // Parked draw items, shared by all cameras (chained through nextTyped).
    static QuadsRef _storageTilesHead;
    static TrianglesRef _storageTrianglesHead;

    // This frame's draw stack: first and last item (drawing order, through
    // next), newest quad and triangle item (through nextTyped). The typed
    // chains own the items. A producer of triangles links its item in by
    // hand (last item, newest triangle item, and first when the stack is
    // empty).
    DrawItem* _currentDrawItem = nullptr;
    DrawItem* _headOfDrawStack = nullptr;
    QuadsRef _headTiles;
    TrianglesRef _headTriangles;

private:
    // drawPixels when the newest batch does not take the quad: the batch
    // startQuadBatch gives takes it.
    [[gnu::noinline]] void drawInNewBatch(const graphics::frames::OrbFrame& frame,
                                          const OrbDrawStates& states);

    std::shared_ptr<stagekit::display::Sprite> _canvas;
    // Scratch matrix of copyPixels.
    math::OrbMatrix _helperMatrix;
};

}  // namespace orb
