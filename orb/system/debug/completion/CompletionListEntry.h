#pragma once
// One row of the completion pop-up: a 150 x 20 background and the item's
// label. The two backgrounds (normal and selected) are bitmap datas shared by
// every row, so selecting a row swaps a reference and draws nothing.
#include <memory>
#include <string>

#include "orb/OrbClass.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Sprite.h"

namespace stagekit::text {
class TextField;
}

namespace orb::system::debug::completion {

class CompletionListEntry : public stagekit::display::Sprite {
    ORB_CLASS(CompletionListEntry, stagekit::display::Sprite)

    static constexpr int WIDTH = 150;
    static constexpr int HEIGHT = 20;

    void construct();

    // Shows the text; a label wider than the row is cut to the row's width
    // and keeps that fixed width from then on.
    void setItem(const std::string& text);
    bool set_selected(bool value);

    // Makes the two shared backgrounds, once.
    static void initBitmapDatas();

    static std::shared_ptr<stagekit::display::BitmapData> normalBitmapData;
    static std::shared_ptr<stagekit::display::BitmapData> highlightBitmapData;

    bool selected = false;
    std::shared_ptr<stagekit::display::Bitmap> background;
    std::shared_ptr<stagekit::text::TextField> label;
};

}  // namespace orb::system::debug::completion
