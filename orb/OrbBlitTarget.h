#pragma once
// The blit render method's target: every draw goes at once into the camera's
// pixel surface `buffer`, which a bitmap node (`_flashBitmap`) shows. Sprites
// paint their frame (flips, tint, clipping) into their own pixels, and those
// pixels are what is drawn: copied when nothing transforms them, drawn
// through the matrix otherwise. A zoom below the camera's first one is drawn
// through the camera's blit matrix into a surface the node scales down.
#include "orb/OrbRenderTarget.h"

namespace orb {

class OrbBlitTarget final : public OrbRenderTarget {
public:
    explicit OrbBlitTarget(OrbCamera& camera) : OrbRenderTarget(camera, true) {}

    void build() override;
    void release() override;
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

private:
    // The view's transform for zooms below the first one: the margins off,
    // then the scale.
    void updateBlitMatrix();
};

}  // namespace orb
