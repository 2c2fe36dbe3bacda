#pragma once
// The thin bar right of the completion rows: a dark track and a darker
// handle whose height and place show which part of the items is visible.
#include <memory>

#include "orb/OrbClass.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Sprite.h"

namespace orb::system::debug::completion {

class CompletionListScrollBar : public stagekit::display::Sprite {
    ORB_CLASS(CompletionListScrollBar, stagekit::display::Sprite)

    void construct(int x, int y, int width, int height);

    // start: the first visible item, range: the number of items, pageSize:
    // the number of rows. The handle is pageSize / range of the bar high
    // (at most the whole bar) and sits at start / range of it. With no items
    // the handle fills the bar from its top.
    void updateHandle(int start, int range, int pageSize);

    std::shared_ptr<stagekit::display::Bitmap> handle;
};

}  // namespace orb::system::debug::completion
