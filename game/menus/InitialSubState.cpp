/*
 * Builds the title screen on the menu base: a centred panel under a centred "Play" heading, and a
 * "High Scores" button in the top-right corner with its label. After the base's update, each step
 * tests a click on the panel, which closes the screen, and a click on the button, which opens a
 * score list over it.
 */
#include "game/menus/InitialSubState.h"

#include "game/menus/MenuLayout.h"
#include "game/menus/ScoreSubState.h"
#include "game/menus/TitleText.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::menu {

void InitialSubState::construct() {
    super::construct();

    bg = layout::image("assets/images/menu_small.png");
    layout::centerOnScreen(*bg);
    add(bg);

    auto heading = TitleText::make(0, 0, "Play", 72);
    // Centred on the screen like the panel, so the heading sits in the panel's middle whatever
    // size the panel is.
    layout::centerOnScreen(*heading);
    add(heading);

    scoreButton = layout::image("assets/images/menu_mini.png");
    layout::topRight(*scoreButton);
    add(scoreButton);

    auto scores = layout::label("High Scores", 50);
    // Comes after topRight, because centerOnButton reads the button's final position.
    layout::centerOnButton(*scores, *scoreButton);
    add(scores);
}

void InitialSubState::update(double elapsed) {
    super::update(elapsed);
    if (checkClicked(bg)) navigateConfirm();
    if (checkClicked(scoreButton)) navigateScores();
}

void InitialSubState::navigateConfirm() { close(); }

// A new score list each time; its back button closes it and this screen shows again.
void InitialSubState::navigateScores() { openSubState(ScoreSubState::make()); }

RUNTIME_REGISTRATION(game_menus_InitialSubState) {
    runtime::Type::define<InitialSubState>("menu.InitialSubState");
}

}  // namespace game::menu
