#pragma once
// Draws the stage on the CPU with cairo into a frame buffer of the stage's
// size: the path for windows without GL, and the reference that GPU output is
// compared against in tests.
#include <cstdint>
#include <memory>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/StageRenderer.h"

namespace stagekit::display {

class SoftwareRenderer : public StageRenderer {
public:
    void render(Stage& stage, hostkit::app::Window* window) override;
    void resize(int width, int height) override;

    // The last frame: opaque, premultiplied pixels of the stage's size.
    const std::shared_ptr<BitmapData>& frame() const { return frame_; }
    // 0xAARRGGBB of the last frame (0 outside).
    std::uint32_t pixel(int x, int y) const { return frame_ ? frame_->getPixel32(x, y) : 0; }

private:
    std::shared_ptr<BitmapData> frame_;
};

}  // namespace stagekit::display
