/*
 * Draws the loading screen on top of the engine's preloader base. create builds a gradient
 * background sized to the stage and a centred text field. update rewrites that field with the
 * rounded percentage each time the base reports progress, and destroy removes both children and
 * clears their pointers. Each override calls the base first.
 */
#include "game/Preloader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/GradientType.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Stage.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextFormatAlign.h"

namespace game {

void Preloader::construct() { OrbBasePreloader::construct(0); }

void Preloader::create() {
    OrbBasePreloader::create();
    const auto* stage = get_stage();
    // Without a stage both sizes are 0, so the rectangle and the text field are empty.
    const double width = stage ? stage->get_stageWidth() : 0;
    const double height = stage ? stage->get_stageHeight() : 0;

    background = std::make_shared<stagekit::display::Shape>();
    const auto& g = background->get_graphics();
    g->clear();
    // A unit box turned to run top to bottom, stretched by the larger side:
    // the gradient starts at the top edge and reaches its last colour that far
    // below it.
    stagekit::geom::Matrix matrix;
    matrix.createGradientBox(1, 1, std::numbers::pi / 2, 0, 0);
    const double m = std::max(width, height);
    matrix.scale(m, m);
    // Both colours are fully opaque, and ratios 0 and 255 place them at the start and the end of
    // the gradient.
    g->beginGradientFill(stagekit::display::GradientType::LINEAR, {TOP_COLOR, BOTTOM_COLOR}, {1, 1}, {0, 255},
                         matrix);
    g->drawRect(0, 0, width, height);
    g->endFill();
    addChild(background);

    progress = stagekit::text::TextField::create();
    progress->set_defaultTextFormat(stagekit::text::TextFormat::create(
        "_sans", 70, 0xFFFFFF, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        stagekit::text::TextFormatAlign::CENTER));
    progress->set_embedFonts(true);
    progress->set_selectable(false);
    progress->set_width(width);
    // The font size is 70, so 35 above the middle puts the line roughly at the vertical centre.
    progress->set_y(height * 0.5 - 35);
    addChild(progress);
}

void Preloader::update(double percent) {
    OrbBasePreloader::update(percent);
    if (!progress) return;
    // Rounded half up; a share that is no number shows as 0.
    const double shown = std::floor(percent * 100 + 0.5);
    // The clamp keeps the cast within the range of long long. For example 0.456 gives floor(45.6 +
    // 0.5) = 46, shown as "46%".
    const long long whole = std::isfinite(shown) ? static_cast<long long>(std::clamp(shown, -1e15, 1e15)) : 0;
    progress->set_text(std::to_string(whole) + "%");
}

void Preloader::destroy() {
    OrbBasePreloader::destroy();
    if (background) removeChild(background);
    background = nullptr;
    if (progress) removeChild(progress);
    progress = nullptr;
}

RUNTIME_REGISTRATION(game_Preloader) { runtime::Type::define<Preloader>("game.Preloader"); }

}  // namespace game
