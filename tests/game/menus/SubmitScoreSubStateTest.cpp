// The score submission: its layout, the name field's limits, one submission
// with the player's name, the total, the token and the itch id, the close
// after the request whatever its result, Back before and during the request,
// and the confirm keys typed into the name instead of acting, against the
// local score server.
#include "game/menus/SubmitScoreSubState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "game/Main.h"
#include "game/menus/ScoreSubState.h"
#include "game/menus/WinSubState.h"
#include "game/play/PlayState.h"
#include "game/score/OnlineConfig.h"
#include "game/score/ScoreClient.h"
#include "hostkit/app/Input.h"
#include "hostkit/net/HttpSettings.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/text/OrbText.h"
#include "orb/ui/OrbButton.h"
#include "orb/ui/OrbInputText.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/ui/StageInput.h"
#include "support/net/HttpsServerTest.h"

namespace {

using game::Main;
using game::menu::ScoreSubState;
using game::menu::SubmitScoreSubState;
using orb::input::keyboard::OrbKey;
using orbtest::Route;
using orbtest::TestHttpsServer;

// Each test starts with no player and a /velora route that answers 201 with an empty body, a
// successful submission.
class SubmitScore : public orbtest::HttpsServerTest<MenuFixture> {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The player is global state that tests change, so it is reset here and again in TearDown.
        Main::set_player({});
        ASSERT_TRUE(useServer(2000));
        score::OnlineConfig::setScoreHost(server->host());
        server->route("/velora", Route(201, ""));
    }
    void TearDown() override {
        if (host && host->subState) host->closeSubState();
        screen = nullptr;
        MenuFixture::TearDown();
        Main::set_player({});
        // Tests put a list in the score cache or expect it cleared, so it is emptied for the next
        // test.
        ScoreSubState::clearCache();
        restoreHttpSettings();
    }

    // Opens the screen for a run with the token and the total, with a close
    // function that counts.
    void openSubmit(std::optional<std::string> token = std::string("tok-7"), int total = 1650) {
        // The last argument is the total that gets submitted; the screen's score field takes it.
        screen = SubmitScoreSubState::make(1200, 3.0, 95.7, token, total);
        // The callback counts closes, so tests can check that the screen closes exactly once.
        screen->closeCallback = [this] { ++closes; };
        open(screen);
        ASSERT_NE(screen->nameInput, nullptr);
    }
    static double centreX(orb::OrbObject& o) { return o.x + o.get_width() / 2; }
    static double centreY(orb::OrbObject& o) { return o.y + o.get_height() / 2; }
    void clickOn(orb::OrbObject& o) { click(centreX(o), centreY(o)); }
    void type(const std::string& text) {
        hostkit::app::InputEvent e;
        e.kind = hostkit::app::InputEvent::Kind::TextInput;
        e.text = text;
        // Text reaches the stage input as a TextInput event, the path that platform text entry
        // takes, apart from key events.
        stagekit::ui::StageInput::apply(*stage, e);
    }
    // The POST requests the server has seen: once at least `atLeast` are in,
    // or with 0, every one sent before the requests settled.
    std::vector<orbtest::Recorded> submissions(std::size_t atLeast = 0) {
        std::vector<orbtest::Recorded> out;
        // With 0, pending requests are settled first, so every request sent so far is recorded.
        if (atLeast == 0) settleOnlineRequests();
        for (const auto& r : atLeast ? server->requests(atLeast) : requestsUpToAMark())
            if (r.method == "POST") out.push_back(r);
        return out;
    }
    bool isMember(const std::shared_ptr<orb::OrbBasic>& b) const {
        // The match is by shared_ptr identity, not by value.
        for (const auto& m : screen->members)
            if (m == b) return true;
        return false;
    }

    std::shared_ptr<SubmitScoreSubState> screen;
    int closes = 0;
};

TEST_F(SubmitScore, PanelFieldAndButtonsAreLaidOutOnThePanel) {
    openSubmit();
    EXPECT_EQ(screen->get_bgColor(), static_cast<int>(0xA1000000u));
    EXPECT_EQ(screen->score, 1650) << "the total, not the run's score";
    EXPECT_EQ(screen->token, "tok-7");
    EXPECT_FALSE(screen->sent);

    // The members are kept in draw order, with the panel first so it lies beneath the rest.
    ASSERT_EQ(screen->members.size(), 4u);
    EXPECT_EQ(screen->members[0], screen->panel);
    EXPECT_EQ(screen->members[1], screen->back);
    EXPECT_EQ(screen->members[2], screen->nameInput);
    EXPECT_EQ(screen->members[3], screen->submit);

    auto& panel = *screen->panel;
    EXPECT_DOUBLE_EQ(panel.x, 960 - panel.get_width() / 2);
    EXPECT_DOUBLE_EQ(panel.y, 540 - panel.get_height() / 2);
    EXPECT_DOUBLE_EQ(screen->back->x, 20);
    EXPECT_DOUBLE_EQ(screen->back->y, 1080 - screen->back->get_height() - 20);

    auto& field = *screen->nameInput;
    EXPECT_EQ(field.text, "anonymous");
    EXPECT_DOUBLE_EQ(field.get_width(), 420);
    EXPECT_EQ(field.caretWidth, 10);
    EXPECT_EQ(field.maxLength, 20);
    ASSERT_TRUE(field._defaultFormat && field._defaultFormat->size);
    EXPECT_DOUBLE_EQ(*field._defaultFormat->size, 50);
    // Half the field's 420-pixel width is 210, so the field is centred on the panel.
    EXPECT_DOUBLE_EQ(field.x, panel.x + panel.get_width() / 2 - 210);
    // The field sits 20 pixels above the panel's vertical centre.
    EXPECT_DOUBLE_EQ(field.y, panel.y + panel.get_height() / 2 - field.get_height() / 2 - 20);
    // Black text on an opaque white box.
    EXPECT_EQ(field.get_pixels()->getPixel32(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<unsigned>(field.color) & 0xFFFFFFu, 0u);

    auto& submit = *screen->submit;
    EXPECT_DOUBLE_EQ(submit.get_width(), 250);
    EXPECT_DOUBLE_EQ(submit.get_height(), 50);
    // The button's own fill is fully transparent at its centre pixel (125, 25).
    EXPECT_EQ(submit.get_pixels()->getPixel32(125, 25) >> 24, 0u) << "only the label shows";
    ASSERT_NE(submit.label, nullptr);
    EXPECT_EQ(submit.label->text, "Submit");
    EXPECT_EQ(submit.label->_font, "Blippo Black");
    EXPECT_EQ(static_cast<unsigned>(submit.label->color) & 0xFFFFFFu, 0u);
    // Half of 250 is 125, which centres the button. Its bottom sits 70 pixels above the panel's
    // bottom.
    EXPECT_DOUBLE_EQ(submit.x, panel.x + panel.get_width() / 2 - 125);
    EXPECT_DOUBLE_EQ(submit.y, panel.y + panel.get_height() - 50 - 70);
}

TEST_F(SubmitScore, SubmitSendsOnceWithTheNameAndClosesWhenTheRequestHasEnded) {
    // An empty list in the cache lets the test see a submission clear it.
    ScoreSubState::set_scoreList(std::make_shared<const runtime::DynArray>());
    // The itch id 4242 goes into the body as the string "4242".
    Main::set_player({"Velora", 4242});
    openSubmit();
    steps(40);
    auto submitButton = screen->submit;
    clickOn(*submitButton);
    EXPECT_TRUE(screen->sent);
    // The button pointer is cleared once a score is sent.
    EXPECT_EQ(screen->submit, nullptr);
    EXPECT_FALSE(isMember(submitButton)) << "neither drawn nor clickable again";
    EXPECT_EQ(Main::get_username(), "Velora");
    // A second click where the button was sends nothing.
    click(centreX(*submitButton), centreY(*submitButton));

    const auto sent = submissions(1);
    ASSERT_EQ(sent.size(), 1u);
    // The expected body is built by ScoreClient::submissionBody from the token, the name, the
    // total 1650 and the id.
    EXPECT_EQ(sent[0].body, score::ScoreClient::submissionBody(std::string("tok-7"), "Velora", 1650, "4242"));
    EXPECT_EQ(host->subState, screen) << "open until the reply is in";

    settleOnlineRequests();
    steps(2);
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ScoreSubState::get_scoreList(), nullptr) << "the next list is fetched anew";
    // After settling there is still one POST, so the second click sent nothing.
    EXPECT_EQ(submissions().size(), 1u);
}

TEST_F(SubmitScore, AFailedSubmissionClosesAllTheSame) {
    server->route("/velora", Route(500, "no"));
    openSubmit();
    clickOn(*screen->submit);
    settleOnlineRequests();
    steps(2);
    EXPECT_EQ(host->subState, nullptr);
    // A 500 reply still closes the screen once.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(screen->sent);
}

TEST_F(SubmitScore, TheNameFieldCutsALongNameAndTakesNineteenTypedCharacters) {
    Main::set_username("abcdefghijklmnopqrstuvwxyz");
    openSubmit();
    auto& field = *screen->nameInput;
    // The 26-letter username is cut to the field's maxLength of 20.
    EXPECT_EQ(field.text, "abcdefghijklmnopqrst");
    clickOn(field);
    ASSERT_TRUE(field.hasFocus);
    type("x");
    EXPECT_EQ(field.get_length(), 20) << "full: nothing more goes in";
    // Key code 8 is pressed three times, which takes the 20 characters down to 17.
    for (int i = 0; i < 3; ++i) key(true, 8), key(false, 8);
    EXPECT_EQ(field.text, "abcdefghijklmnopq");
    for (int i = 0; i < 5; ++i) type("Z");
    // Of the five typed Zs only two go in: typing stops at 19 characters, one under the 20 a
    // username can fill.
    EXPECT_EQ(field.text, "abcdefghijklmnopqZZ");

    // An empty name is sent as it is; without an itch id the id is "null".
    for (int i = 0; i < 19; ++i) key(true, 8), key(false, 8);
    EXPECT_EQ(field.text, "");
    clickOn(*screen->submit);
    const auto sent = submissions(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, score::ScoreClient::submissionBody(std::string("tok-7"), "", 1650, "null"));
    EXPECT_NE(sent[0].body.find(R"("itchUserId":"null")"), std::string::npos);
    // The submitted name, even an empty one, is saved as the username.
    EXPECT_EQ(Main::get_username(), "");
}

TEST_F(SubmitScore, BackBeforeSubmitClosesWithoutSending) {
    openSubmit();
    steps(40);
    clickOn(*screen->back);
    step();
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(screen->sent);
    // Back before Submit sends no POST at all.
    EXPECT_TRUE(submissions().empty());
    // A fresh screen opens again.
    openSubmit();
    EXPECT_EQ(host->subState, screen);
    EXPECT_FALSE(screen->sent);
}

TEST_F(SubmitScore, BackDuringTheRequestClosesAtOnceAndTheLateReplyOnlyClearsTheCache) {
    // The 0.3-second delay lets Back be clicked while the request is still pending.
    server->route("/velora", Route(201, "").delayed(0.3));
    ScoreSubState::set_scoreList(std::make_shared<const runtime::DynArray>());
    openSubmit();
    clickOn(*screen->submit);
    ASSERT_TRUE(screen->sent);
    // Back after sending closes at once, without waiting for the reply.
    clickOn(*screen->back);
    step();
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(closes, 1);
    std::weak_ptr<SubmitScoreSubState> weak = screen;
    screen = nullptr;

    // Another screen is open when the reply comes: it stays open.
    auto other = SubmitScoreSubState::make();
    open(other);
    settleOnlineRequests();
    steps(3);
    // The late reply leaves the newer screen open.
    EXPECT_EQ(host->subState, other);
    // The late reply still clears the cache, even though its screen has closed.
    EXPECT_EQ(ScoreSubState::get_scoreList(), nullptr);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(weak.expired()) << "the reply let go of the closed screen";
    host->closeSubState();
    step();
}

TEST_F(SubmitScore, ConfirmKeysNeitherSubmitNorCloseAndAreTypedIntoTheFocusedName) {
    openSubmit();
    steps(40);
    // These presses come before the field has focus, and neither submits nor closes.
    press(OrbKey::SPACE);
    press(OrbKey::Z);
    EXPECT_EQ(host->subState, screen);
    EXPECT_FALSE(screen->sent);

    clickOn(*screen->nameInput);
    ASSERT_TRUE(screen->nameInput->hasFocus);
    // Key code 35 is End, so the typed text goes after "anonymous".
    key(true, 35), key(false, 35);  // End
    // What the platform sends for Space and Z: the key and the text typed.
    key(true, OrbKey::SPACE);
    type(" ");
    key(false, OrbKey::SPACE);
    key(true, OrbKey::Z);
    type("z");
    key(false, OrbKey::Z);
    steps(2);
    EXPECT_EQ(screen->nameInput->text, "anonymous z");
    EXPECT_EQ(host->subState, screen);
    EXPECT_FALSE(screen->sent);
    EXPECT_TRUE(submissions().empty());
}

TEST_F(SubmitScore, IsMadeByItsClassNameAndTakesItsFiguresByName) {
    const auto* type = runtime::Type::byName("menu.SubmitScoreSubState");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->canCreate());
    auto made = std::dynamic_pointer_cast<SubmitScoreSubState>(type->createInstance());
    ASSERT_NE(made, nullptr);
    // Reflect works on a Dynamic handle around the object, not on the typed pointer.
    const runtime::Dynamic handle(std::static_pointer_cast<runtime::Object>(made));
    runtime::Reflect::setField(handle, "token", runtime::Dynamic(std::string("tok-9")));
    runtime::Reflect::setField(handle, "score", runtime::Dynamic(777));
    EXPECT_EQ(made->token, "tok-9");
    EXPECT_EQ(made->score, 777);
    EXPECT_FALSE(runtime::Reflect::field(handle, "sent").toBool());
    // Setting a null Dynamic leaves the optional token empty.
    runtime::Reflect::setField(handle, "token", runtime::Dynamic());
    EXPECT_EQ(made->token, std::nullopt);
    made->destroy();
}

TEST_F(SubmitScore, FromTheWinScreenASubmissionRestartsTheRunAndBackDoesNot) {
    game::PlayState::firstPlay = false;
    for (bool submitIt : {true, false}) {
        SCOPED_TRACE(submitIt);
        server->clear();
        server->route("/velora", Route(201, ""));
        // The requested state is reset to the current one, so only this round's action can request
        // a new PlayState.
        gameObject->_requestedState = gameObject->_state;
        auto win = game::menu::WinSubState::make(1200, 3.0, 95.7, std::string("tok-w"));
        open(win);
        win->onSubmitScore();
        // One step lets the win screen open the submit screen as its sub-state.
        step();
        auto submitScreen = std::dynamic_pointer_cast<SubmitScoreSubState>(win->subState);
        ASSERT_NE(submitScreen, nullptr) << "the win screen opens this screen by its class name";
        EXPECT_EQ(submitScreen->token, "tok-w");
        EXPECT_EQ(submitScreen->score, win->totalScore);
        if (submitIt) {
            submitScreen->onSubmit();
            settleOnlineRequests();
        } else {
            submitScreen->onBack();
        }
        steps(2);
        EXPECT_EQ(win->subState, nullptr);
        // A new PlayState is requested only after a submission, not after Back.
        EXPECT_EQ(std::dynamic_pointer_cast<game::PlayState>(gameObject->_requestedState) != nullptr,
                  submitIt);
        if (submitIt) {
            const auto sent = submissions(1);
            ASSERT_EQ(sent.size(), 1u);
            // With no player set, the name goes as "anonymous" and the id as "null".
            EXPECT_EQ(sent[0].body, score::ScoreClient::submissionBody(std::string("tok-w"), "anonymous",
                                                                       win->totalScore, "null"));
        }
        // Closes the win screen before the next round.
        host->closeSubState();
        step();
    }
}

}  // namespace
