#pragma once
// The screen on which a finished run's total is sent to the score server
// under a name: a panel with a name field (pre-filled with the player's name,
// at most 20 characters, 19 of them typed), a "Submit" button and a back
// button. Submit sends the total once and the screen closes by itself when
// the request has ended, whatever its result; Back closes it at once. The
// confirm keys of the menu base do nothing here, so Space and Z can be typed
// into the name.
//
// The request's completion drops the score list's cache and asks for the
// close through an atomic flag that the screen's own update acts on; it
// keeps the screen alive until it has run, and a screen that has closed
// meanwhile simply never acts on it.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "game/menus/AbstractMenuState.h"
#include "game/score/ScoreClient.h"
#include "orb/OrbClass.h"

namespace orb::ui {
class OrbButton;
class OrbInputText;
}  // namespace orb::ui

namespace game::menu {

class SubmitScoreSubState : public AbstractMenuState {
    ORB_CLASS(SubmitScoreSubState, AbstractMenuState)

    // The name field's limit, which the score client also holds a name to.
    static constexpr int MAX_NAME_LENGTH = static_cast<int>(score::ScoreClient::maxNameLength);

    // The run's figures as the win screen has them; only the token and the
    // total are kept.
    void construct(int score = 0, double lives = 0, double time = 0,
                   std::optional<std::string> token = std::nullopt, int total = 0);

    // The panel, the back button, the name field and the Submit button.
    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    void navigateConfirm() override;

    void onBack();
    void onSubmit();

    // True from the moment Submit is pressed.
    bool sent = false;
    std::optional<std::string> token;
    // The total to submit.
    int score = 0;
    std::shared_ptr<orb::OrbSprite> panel;
    std::shared_ptr<orb::ui::OrbButton> back;
    std::shared_ptr<orb::ui::OrbInputText> nameInput;
    std::shared_ptr<orb::ui::OrbButton> submit;
    // Set by the request's completion; the next update closes the screen.
    std::atomic<bool> closeRequested = false;
};

}  // namespace game::menu
