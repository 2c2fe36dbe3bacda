/*
 * Runs the score-submission screen on the menu base. construct keeps the run's token and total,
 * and create builds a centred panel with a name field filled from Main's stored username, a Submit
 * button and a back button. onSubmit sends one submission through the score client. Its reply
 * callback only clears the score list cache and raises closeRequested, and update does the close
 * on the next step.
 */
#include "game/menus/SubmitScoreSubState.h"

#include <utility>

#include "game/Main.h"
#include "game/menus/ScoreSubState.h"
#include "game/score/ScoreClient.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "orb/ui/OrbButton.h"
#include "orb/ui/OrbInputText.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::menu {

using orb::ui::OrbButton;
using orb::ui::OrbInputText;

namespace {

constexpr int BACKGROUND = static_cast<int>(0xA1000000u);
constexpr int BLACK = static_cast<int>(0xFF000000u);
constexpr const char* PANEL_IMAGE = "assets/images/menu_small.png";
constexpr const char* BACK_IMAGE = "assets/images/back.png";
constexpr const char* LABEL_FONT = "assets/fonts/Blippo Black.otf";

}  // namespace

// The first three parameters are ignored; only the token and the total are kept.
void SubmitScoreSubState::construct(int, double, double, std::optional<std::string> token_, int total) {
    // sent allows one submission per screen.
    sent = false;
    super::construct();
    set_bgColor(BACKGROUND);
    token = std::move(token_);
    score = total;
}

void SubmitScoreSubState::create() {
    const double W = orb::OrbG::width;
    const double H = orb::OrbG::height;

    panel = orb::OrbSprite::make(0.0, 0.0, PANEL_IMAGE);
    panel->set_x(W * 0.5 - panel->get_width() * 0.5);
    panel->set_y(H * 0.5 - panel->get_height() * 0.5);
    add(panel);

    back =
        OrbButton::make(20.0, 0.0, std::string(""), OrbButton::Callback(this, &SubmitScoreSubState::onBack));
    back->loadGraphic(BACK_IMAGE);
    back->set_y(H - back->get_height() - 20);
    add(back);

    nameInput = OrbInputText::make(0.0, 0.0, 420, Main::get_username(), 50);
    nameInput->set_caretWidth(10);
    // The field stops typed input at MAX_NAME_LENGTH characters.
    nameInput->set_maxLength(MAX_NAME_LENGTH);
    nameInput->set_x(panel->x + panel->get_width() * 0.5 - nameInput->get_width() * 0.5);
    // Centred on the panel, 20 pixels above its middle.
    nameInput->set_y(panel->y + panel->get_height() * 0.5 - nameInput->get_height() * 0.5 - 20);
    add(nameInput);

    submit = OrbButton::make(0.0, 0.0, std::string("Submit"),
                             OrbButton::Callback(this, &SubmitScoreSubState::onSubmit));
    submit->makeGraphic(250, 50, 0x00000000);
    // The label is checked because the button may have none.
    if (submit->label) submit->label->setFormat(std::string(LABEL_FONT), 50, BLACK);
    submit->set_x(panel->x + panel->get_width() * 0.5 - submit->get_width() * 0.5);
    // 70 pixels above the panel's bottom edge.
    submit->set_y(panel->y + panel->get_height() - submit->get_height() - 70);
    add(submit);
}

void SubmitScoreSubState::update(double elapsed) {
    super::update(elapsed);
    // exchange reads and clears the flag together, so one raised flag closes the screen once, and
    // the close runs inside the step rather than in the reply.
    if (closeRequested.exchange(false)) close();
}

// Empty, so a confirm input sends nothing; only the Submit button submits.
void SubmitScoreSubState::navigateConfirm() {}

void SubmitScoreSubState::onBack() { close(); }

void SubmitScoreSubState::onSubmit() {
    if (sent || !nameInput) return;
    // Gone before anything else, so the result is sent only once.
    if (auto button = std::exchange(submit, nullptr)) {
        // Taken out of the state before it is destroyed, so the state holds no destroyed member.
        remove(button);
        button->destroy();
    }
    sent = true;
    // The text is copied here, so editing the field later changes nothing that is sent.
    const std::string name = nameInput->text;
    Main::set_username(name);
    const auto itchId = Main::get_itchId();
    // Held by the reply, this keeps the screen alive until the callback has run, even if back
    // closed it first.
    auto self = std::static_pointer_cast<SubmitScoreSubState>(shared_from_this());
    score::ScoreClient::submit(
        token, name, score,
        [self](bool) {
            ScoreSubState::clearCache();
            self->closeRequested = true;
        },
        itchId ? std::to_string(*itchId) : std::string("null"));
}

void SubmitScoreSubState::destroy() {
    panel = nullptr;
    back = nullptr;
    nameInput = nullptr;
    submit = nullptr;
    super::destroy();
}

RUNTIME_REGISTRATION(game_menus_SubmitScoreSubState) {
    // sent and score are plain fields; the optional token needs its own getter and setter.
    runtime::Type::define<SubmitScoreSubState>("menu.SubmitScoreSubState")
        .field("sent", &SubmitScoreSubState::sent)
        .field("score", &SubmitScoreSubState::score)
        .custom(
            "token",
            [](runtime::Object& o) {
                const auto& t = static_cast<SubmitScoreSubState&>(o).token;
                // A missing token reads as a null value.
                return t ? runtime::Dynamic(*t) : runtime::Dynamic();
            },
            [](runtime::Object& o, const runtime::Dynamic& v) {
                // Writing null clears the token; any other value is stored as its text.
                static_cast<SubmitScoreSubState&>(o).token =
                    v.isNull() ? std::nullopt : std::optional<std::string>(v.toString());
            });
}

}  // namespace game::menu
