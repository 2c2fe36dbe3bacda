#pragma once
// The title screen, opened over the program's first play state: a panel with
// the heading "Play" (a click on it or the confirm button closes the screen,
// and the play state's close callback starts the run) and, in the top-right
// corner, a "High Scores" button that opens the score list over the screen.
#include <memory>

#include "game/menus/AbstractMenuState.h"
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"

namespace game::menu {

class InitialSubState : public AbstractMenuState {
    ORB_CLASS(InitialSubState, AbstractMenuState)

    void construct();

    // The base's update, then the clicks on the panel and the button.
    void update(double elapsed) override;
    // Closes the screen.
    void navigateConfirm() override;
    // Opens a new score list over the screen.
    void navigateScores();

    std::shared_ptr<orb::OrbSprite> bg;
    std::shared_ptr<orb::OrbSprite> scoreButton;
};

}  // namespace game::menu
