#pragma once
// A display object that shows a BitmapData (which may be shared and swapped).
// A bitmap is not interactive: the pointer over it hits its parent.
#include <memory>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/DisplayObject.h"
#include "stagekit/display/PixelSnapping.h"

namespace stagekit::display {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                    PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false)
        : pixelSnapping(pixelSnapping), smoothing(smoothing), bitmapData_(std::move(bitmapData)) {}

    const std::shared_ptr<BitmapData>& get_bitmapData() const { return bitmapData_; }
    std::shared_ptr<BitmapData> set_bitmapData(std::shared_ptr<BitmapData> bd);
    PixelSnapping pixelSnapping;
    // false: nearest pixel; true: bilinear.
    bool smoothing;

    bool getContentBounds(geom::Rectangle& out) const override;
    bool hitTestContent(double localX, double localY) const override;
    void drawContent(Painter& painter, const geom::ColorTransform& ct) override;
    std::uint64_t contentVersion() const override;

private:
    std::shared_ptr<BitmapData> bitmapData_;
    std::uint64_t swaps_ = 0;
};

}  // namespace stagekit::display
