#pragma once
// The blit render method's target: every draw goes at once into its pixel
// surface `buffer`, which a bitmap node (`_flashBitmap`, under the camera's
// clipping node) shows. Sprites paint their frame (flips, tint, clipping)
// into their own pixels, and those pixels are what is drawn: copied when
// nothing transforms them, drawn through the matrix otherwise. A zoom below
// the camera's first one is drawn through the blit matrix into a surface the
// node scales down. The target owns the surfaces, and the camera offers them
// as camera.buffer() and camera.screen(); the game's frame brings them to
// the view's size through camera.checkResize() before each frame's drawing.
#include <memory>
#include <optional>

#include "orb/OrbRenderTarget.h"
#include "orb/math/OrbMatrix.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {
class Bitmap;
}

namespace orb {

class OrbBlitTarget final : public OrbRenderTarget {
public:
    explicit OrbBlitTarget(OrbCamera& camera) : OrbRenderTarget(camera, true) {}
    ~OrbBlitTarget() override;

    void build(stagekit::display::Sprite& clip) override;
    void release(const std::shared_ptr<stagekit::display::Sprite>& clip) override;
    stagekit::display::DisplayObject* pictureNode() const override;
    void scaled() override;
    void placeNodes() override;
    void checkResize() override;

    void beginFrame() override;
    void render() override {}
    void endFrame() override;

    void drawPixels(const FrameRef& frame, const BitmapRef& pixels, const OrbDrawStates& states) override;
    void copyPixels(const FrameRef& frame, const BitmapRef& pixels,
                    const stagekit::geom::Rectangle* sourceRect, const stagekit::geom::Point& destPoint,
                    const OrbDrawStates& states) override;
    void fill(int color, bool blendAlpha, double fxAlpha,
              std::shared_ptr<stagekit::display::Graphics> graphics) override;
    void fillEffect(int rgb, double opacity) override;

    // Nothing is batched: every draw is already in the buffer.
    const QuadsRef& startQuadBatch(const std::shared_ptr<graphics::OrbGraphic>& graphic,
                                   const OrbDrawStates& states) override;
    void clearDrawStack() override {}

    const BitmapRef& buffer() const override { return _buffer; }
    const std::shared_ptr<OrbSprite>& screen() const override { return _screen; }

    // The view transform used while _useBlitMatrix: the camera is zoomed out
    // below its first zoom.
    math::OrbMatrix _blitMatrix;
    bool _useBlitMatrix = false;
    // The node that shows the buffer, and a second transparent surface of
    // the same size that a blended fill paints first.
    std::shared_ptr<stagekit::display::Bitmap> _flashBitmap;
    BitmapRef _fill;
    // The whole surface (0, 0, width, height), and the copy destination (0, 0).
    std::optional<stagekit::geom::Rectangle> _flashRect;
    stagekit::geom::Point _flashPoint;

private:
    // The view's transform for zooms below the first one: the margins off,
    // then the scale.
    void updateBlitMatrix();

    BitmapRef _buffer;
    // A sprite whose pixels are the buffer, with origin (0, 0).
    std::shared_ptr<OrbSprite> _screen;
    // Scratch of the draws.
    math::OrbMatrix _helperMatrix;
    stagekit::geom::Point _helperPoint;
};

}  // namespace orb
