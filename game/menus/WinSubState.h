#pragma once
// The win screen, opened when the boss is beaten: a tall panel with the heading
// "Win", the run's score, lives, time and total, and "Restart" (a click on the
// panel or the confirm button starts a new run). A run with a score token also
// gets a "Submit Score" button in the top-right corner that opens the
// submission screen over this one; once the player has submitted there, the
// closing of the submission screen starts a new run.
//
// The total is the score plus 150 for every whole life left plus a time bonus
// of 300 less the whole seconds played (never below 0).
#include <memory>
#include <optional>
#include <string>

#include "game/menus/AbstractMenuState.h"
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"

namespace game::menu {

class SubmitScoreSubState;

class WinSubState : public AbstractMenuState {
    ORB_CLASS(WinSubState, AbstractMenuState)

    void construct(int score = 0, double lives = 0, double time = 0,
                   std::optional<std::string> token = std::nullopt);

    // The base's update, then the clicks on the panel and the button.
    void update(double elapsed) override;
    // Switches to a new play state.
    void navigateConfirm() override;
    // Opens a new submission screen over this one.
    void onSubmitScore();
    // The submission screen's close callback: a new run once it has sent.
    void restartAfterSubmit();

    // The time bonus for a run of that many whole seconds.
    static int timeBonus(int wholeSeconds);

    std::shared_ptr<orb::OrbSprite> bg;
    // Only when the run has a token.
    std::shared_ptr<orb::OrbSprite> scoreButton;
    int score = 0;
    double lives = 0;
    double time = 0;
    std::optional<std::string> token;
    int totalScore = 0;
    // The submission screen once opened.
    std::shared_ptr<SubmitScoreSubState> scoreState;
};

}  // namespace game::menu
