/*
 * Builds the game-over screen on the menu base. A panel is centred on the screen, and the "Game
 * Over" heading and the "Retry" label sit at fixed offsets from that panel. Each step, a click on
 * the panel starts a new run, as a confirm release does.
 */
#include "game/menus/GameOverSubState.h"

#include "game/menus/MenuLayout.h"
#include "game/menus/TitleText.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::menu {

void GameOverSubState::construct() {
    super::construct();

    bg = layout::image("assets/images/menu_small.png");
    layout::centerOnScreen(*bg);
    add(bg);

    add(TitleText::make(bg->x + 80, bg->y + 94, "Game Over", 72));

    auto retry = layout::label("Retry", 36, true);
    retry->set_x(bg->x + 227);
    retry->set_y(bg->y + 214);
    add(retry);
}

void GameOverSubState::update(double elapsed) {
    super::update(elapsed);
    // checkClicked stays false until the opening delay has passed and the pointer has been free
    // once.
    if (checkClicked(bg)) navigateConfirm();
}

void GameOverSubState::navigateConfirm() { layout::restartRun(); }

RUNTIME_REGISTRATION(game_menus_GameOverSubState) {
    runtime::Type::define<GameOverSubState>("menu.GameOverSubState");
}

}  // namespace game::menu
