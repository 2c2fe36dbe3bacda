/*
 * Builds the volume panel once in construct: the background, then the label, then the bars, each
 * added as a child in that order. screenCenter sets its horizontal place. Nothing here changes the
 * bars or shows the panel.
 */
#include "orb/system/ui/OrbSoundTray.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/system/OrbAssets.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextFormatAlign.h"

namespace orb::system::ui {

using stagekit::display::Bitmap;
using stagekit::display::BitmapData;

void OrbSoundTray::construct() {
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);

    // The background is 80 by 30 pixels, with alpha in its colour.
    auto background = std::make_shared<Bitmap>(std::make_shared<BitmapData>(_width, 30, true, 0x7F000000));
    screenCenter();
    addChild(background);

    _label = stagekit::text::TextField::create();
    _label->set_width(background->get_width());
    _label->set_height(background->get_height());
    _label->set_multiline(true);
    _label->set_wordWrap(true);
    _label->set_selectable(false);
    _label->set_embedFonts(true);
    _label->set_defaultTextFormat(stagekit::text::TextFormat::create(
        OrbAssets::FONT_DEFAULT, 10, 0xFFFFFF, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, stagekit::text::TextFormatAlign::CENTER));
    addChild(_label);
    _label->set_text("VOLUME");
    _label->set_y(16);

    _bars.clear();
    double bx = 10;
    double by = 14;
    // Bar i is 4 wide and i+1 tall, with x = 10 + 6i and y = 14 - i. Every bar therefore ends at
    // row 15: bar 0 fills row 14, and bar 9 fills rows 5 to 14.
    for (int i = 0; i < 10; ++i) {
        auto bar = std::make_shared<Bitmap>(std::make_shared<BitmapData>(4, i + 1, false, 0xFFFFFFFF));
        bar->set_x(bx);
        bar->set_y(by);
        addChild(bar);
        _bars.push_back(bar);
        bx += 6;
        by -= 1;
    }

    // Moved up by its own height, so the whole panel sits above the top edge.
    set_y(-get_height());
    set_visible(false);
}

void OrbSoundTray::screenCenter() {
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    const auto stage = stagekit::display::Stage::current();
    const double stageWidth = stage ? stage->get_stageWidth() : 0;
    const double gameX = OrbG::game ? OrbG::game->get_x() : 0;
    // For example, with an 800-wide stage and the game at x 0, the panel is 160 wide at scale 2,
    // so x = 320. The game's x is subtracted from that.
    set_x((stageWidth - _width * _defaultScale) * 0.5 - gameX);
}

}  // namespace orb::system::ui
