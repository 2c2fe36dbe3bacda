#pragma once
// The tile render method's target: draws become textured quads (and
// triangles) in the camera's draw stack, one batch per run of quads that
// share a graphic and every setting, and the finished stack is turned into
// vector drawing on the camera's `canvas`, which the camera's scale places.
// Background and effect fills are drawn on the canvas itself.
#include "orb/OrbRenderTarget.h"

namespace orb {

class OrbTileTarget final : public OrbRenderTarget {
public:
    explicit OrbTileTarget(OrbCamera& camera) : OrbRenderTarget(camera, false) {}

    void build() override;
    void release() override;
    stagekit::display::DisplayObject* pictureNode() const override;
    void scaled() override {}
    void placeNodes() override;
    void checkResize() override {}

    void beginFrame() override;
    void render() override;
    void endFrame() override {}

    void drawPixels(const FrameRef& frame, const BitmapRef& pixels, const OrbDrawStates& states) override;
    void copyPixels(const FrameRef& frame, const BitmapRef& pixels,
                    const stagekit::geom::Rectangle* sourceRect, const stagekit::geom::Point& destPoint,
                    const OrbDrawStates& states) override;
    void fill(int color, bool blendAlpha, double fxAlpha,
              std::shared_ptr<stagekit::display::Graphics> graphics) override;
    void fillEffect(int rgb, double opacity) override;
};

}  // namespace orb
