/*
 * Draws the scroll bar as two bitmaps: a track of the full size and a handle one pixel high.
 * updateHandle stretches the handle by scaleY and moves it within the track's height.
 */
#include "orb/system/debug/completion/CompletionListScrollBar.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"

namespace orb::system::debug::completion {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;

void CompletionListScrollBar::construct(int x, int y, int width, int height) {
    set_x(x);
    set_y(y);
    addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(width, height, true, 0xFF444444)));
    // Added after the track, so it is drawn above it.
    handle = addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(width, 1, true, 0xFF222222)));
}

void CompletionListScrollBar::updateHandle(int start, int range, int pageSize) {
    const double barHeight = get_height();
    if (range <= 0) {
        // Nothing to scroll: 0 / 0 would put a NaN on the display list.
        handle->set_scaleY(barHeight);
        handle->set_y(0);
        return;
    }
    // Example: a bar 100 high with 20 items, 5 rows and start 10 gives a handle 25 high at y 50.
    // Start 18 would give y 90, which is pulled back to the lowest place, 75.
    double h = barHeight / range * pageSize;
    if (!(h < barHeight)) h = barHeight;
    handle->set_scaleY(h);
    handle->set_y(barHeight / range * start);
    if (handle->get_y() < 0) handle->set_y(0);
    // The handle's bitmap is one pixel high, so its height is h.
    const double lowest = barHeight - h;
    if (handle->get_y() > lowest) handle->set_y(lowest);
}

RUNTIME_REGISTRATION(orb_system_debug_completion_CompletionListScrollBar) {
    runtime::Type::define<CompletionListScrollBar>("orb.system.debug.completion.CompletionListScrollBar");
}

}  // namespace orb::system::debug::completion
