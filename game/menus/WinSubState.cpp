/*
 * Builds the win screen from the run's figures. construct works out the total, lays out the panel,
 * the heading and the result lines, and adds the submit button only when a token is present.
 * update turns a click on the panel into a restart and a click on the button into a new submission
 * screen. That screen's close callback is restartAfterSubmit, which restarts only if the screen
 * has sent.
 */
#include "game/menus/WinSubState.h"

#include <cmath>

#include "game/menus/MenuLayout.h"
#include "game/menus/SubmitScoreSubState.h"
#include "game/menus/TitleText.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::menu {

// wrapSub gives 300 minus the seconds with 32-bit wrapping, and a negative result is raised to 0:
// 245 seconds gives 55, while 412 gives -112 and so 0.
int WinSubState::timeBonus(int wholeSeconds) {
    const int bonus = runtime::wrapSub(300, wholeSeconds);
    return bonus >= 0 ? bonus : 0;
}

void WinSubState::construct(int score_, double lives_, double time_, std::optional<std::string> token_) {
    super::construct();
    score = score_;
    lives = lives_;
    time = time_;
    token = std::move(token_);

    // Both figures are floored before use. For example, score 1200, lives 2.5 and time 245.7 give
    // 2 lives, 245 seconds and a bonus of 55, so the total is 300 + 55 + 1200 = 1555.
    const int wholeLives = runtime::floorInt(lives);
    const int wholeSeconds = runtime::floorInt(time);
    const int bonus = timeBonus(wholeSeconds);
    // 32-bit arithmetic, wrapping as the score's type does.
    totalScore = runtime::wrapAdd(runtime::wrapAdd(runtime::wrapMul(wholeLives, 150), bonus), score);

    bg = layout::image("assets/images/menu_large.png");
    layout::centerOnScreen(*bg);
    add(bg);

    add(TitleText::make(bg->x + 150, bg->y + 63, "Win", 76));

    // The result's lines, 60 pixels apart and the total set off below them.
    auto line = [this](const std::string& text, double dy, int size = 50, double dx = 102) {
        auto t = layout::label(text, size);
        t->set_x(bg->x + dx);
        t->set_y(bg->y + dy);
        add(t);
    };
    // The first three lines sit at 194, 254 and 314 below the panel's top. Total is 90 lower, at
    // 404, and Restart is larger and further left.
    line("Score: " + std::to_string(score), 194);
    line("Lives: " + std::to_string(wholeLives) + " x 150", 194 + 60);
    line("Time: " + std::to_string(wholeSeconds) + " (+" + std::to_string(bonus) + ")", 194 + 120);
    line("Total: " + std::to_string(totalScore), 194 + 210);
    line("Restart", 490, 60, 66);

    // Without a token the server would refuse the result: no button.
    if (token) {
        // The corner image is the clickable button, and the label is only placed over it.
        scoreButton = layout::image("assets/images/menu_mini.png");
        layout::topRight(*scoreButton);
        add(scoreButton);
        auto submit = layout::label("Submit Score", 50);
        layout::centerOnButton(*submit, *scoreButton);
        add(submit);
    }
}

void WinSubState::update(double elapsed) {
    super::update(elapsed);
    // A click anywhere on the panel counts as confirm, so it restarts the run.
    if (checkClicked(bg)) navigateConfirm();
    // scoreButton is null for a run without a token, and a button that no longer exists is
    // ignored.
    if (scoreButton && scoreButton->exists && checkClicked(scoreButton)) onSubmitScore();
}

void WinSubState::navigateConfirm() { layout::restartRun(); }

void WinSubState::onSubmitScore() {
    // Each press makes a fresh screen and replaces scoreState; it gets the figures, the token and
    // the already computed total.
    scoreState = SubmitScoreSubState::make(score, lives, time, token, totalScore);
    scoreState->closeCallback = runtime::Func<void()>(this, &WinSubState::restartAfterSubmit);
    openSubState(scoreState);
}

void WinSubState::restartAfterSubmit() {
    // Leaving the submission screen by Back, without sending, keeps the win screen open.
    if (scoreState && scoreState->sent) layout::restartRun();
}

RUNTIME_REGISTRATION(game_menus_WinSubState) {
    // Only the four figures are registered as fields; the token and the sprites are not.
    runtime::Type::define<WinSubState>("menu.WinSubState")
        .field("score", &WinSubState::score)
        .field("lives", &WinSubState::lives)
        .field("time", &WinSubState::time)
        .field("totalScore", &WinSubState::totalScore);
}

}  // namespace game::menu
