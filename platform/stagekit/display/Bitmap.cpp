/*
 * Registers Bitmap for creation by name with an empty factory-made instance, and answers the
 * display-object queries from the current BitmapData. Bounds and hits cover 0..width × 0..height
 * in local coordinates; a bitmap without data has no bounds, never hits and draws nothing.
 */
#include "stagekit/display/Bitmap.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/CairoPainter.h"

namespace stagekit::display {

RUNTIME_REGISTRATION(stagekit_display_Bitmap) {
    runtime::Type::define<Bitmap>("stagekit.display.Bitmap").super<DisplayObject>().factory([] {
        return std::make_shared<Bitmap>();
    });
}

std::shared_ptr<BitmapData> Bitmap::set_bitmapData(std::shared_ptr<BitmapData> bd) {
    bitmapData_ = std::move(bd);
    // Counting swaps makes contentVersion change even when the new data's own version equals the
    // old one's.
    ++swaps_;
    return bitmapData_;
}

bool Bitmap::getContentBounds(geom::Rectangle& out) const {
    if (!bitmapData_) return false;
    out = geom::Rectangle(0, 0, bitmapData_->get_width(), bitmapData_->get_height());
    return true;
}

bool Bitmap::hitTestContent(double x, double y) const {
    if (!bitmapData_) return false;
    return x >= 0 && y >= 0 && x < bitmapData_->get_width() && y < bitmapData_->get_height();
}

void Bitmap::drawContent(Painter& painter, const geom::ColorTransform& ct) {
    if (bitmapData_) CairoPainter::drawBitmap(painter, *bitmapData_, ct, smoothing);
}

// Swaps are shifted into the high bits so they mix with the data's version instead of adding to
// it.
std::uint64_t Bitmap::contentVersion() const {
    // Both a swap and a change of the pixels count.
    return (swaps_ << 40) ^ (bitmapData_ ? bitmapData_->version() : 0);
}

}  // namespace stagekit::display
