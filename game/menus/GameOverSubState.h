#pragma once
// The game-over screen, opened when a run is lost: a panel with the heading
// "Game Over" and the label "Retry"; a click on the panel or the confirm
// button starts a new run.
#include <memory>

#include "game/menus/AbstractMenuState.h"
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"

namespace game::menu {

class GameOverSubState : public AbstractMenuState {
    ORB_CLASS(GameOverSubState, AbstractMenuState)

    void construct();

    // The base's update, then the click on the panel.
    void update(double elapsed) override;
    // Switches to a new play state.
    void navigateConfirm() override;

    std::shared_ptr<orb::OrbSprite> bg;
};

}  // namespace game::menu
