// The win screen: the total and the lines that show it, its layout with and
// without a token, the restart, and the submission screen opened by its button
// with a restart only after the player has sent.
#include "game/menus/WinSubState.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScreenFixture.h"
#include "game/menus/SubmitScoreSubState.h"
#include "game/menus/TitleText.h"
#include "game/score/Handover.h"
#include "orb/input/keyboard/OrbKey.h"
#include "stagekit/text/TextFormat.h"

namespace {

using game::menu::TitleText;
using game::menu::WinSubState;
using orb::input::keyboard::OrbKey;

// Each test opens one win screen on the host through openWin and drives it with the fixture's
// clicks, key presses and steps; the screen member lets the tests reach the win screen's fields
// and its current sub-state.
class WinSubStateTest : public ScreenFixture {
protected:
    void TearDown() override {
        // Drops the test's reference to the win screen before the fixture's own teardown runs.
        screen.reset();
        ScreenFixture::TearDown();
    }
    void openWin(int score, double lives, double time, std::optional<std::string> token) {
        screen = WinSubState::make(score, lives, time, std::move(token));
        open(screen);
        ASSERT_EQ(host->subState, screen);
    }
    // Null when the win screen has no sub-state open, or when that sub-state is not a
    // SubmitScoreSubState.
    std::shared_ptr<game::menu::SubmitScoreSubState> submitScreen() const {
        return std::dynamic_pointer_cast<game::menu::SubmitScoreSubState>(screen->subState);
    }
    std::shared_ptr<WinSubState> screen;
};

TEST_F(WinSubStateTest, TheTotalCountsWholeLivesAndTheTimeBonus) {
    struct Case {
        int score;
        double lives, time;
        const char *livesLine, *timeLine;
        int total;
    };
    // The rows fit total = score + 150 per whole life + max(0, 300 − whole seconds). For example,
    // 1200 + 3 × 150 + (300 − 95) = 1855, and 2.9 lives counts as 2, giving 0 + 300 + 200 = 500.
    const Case cases[] = {
        {1200, 3.0, 95.7, "Lives: 3 x 150", "Time: 95 (+205)", 1855},
        {0, 2.9, 100, "Lives: 2 x 150", "Time: 100 (+200)", 500},
        {10, 1, 300.4, "Lives: 1 x 150", "Time: 300 (+0)", 160},
        {10, 0, 412, "Lives: 0 x 150", "Time: 412 (+0)", 10},
        {7, 0, 0.5, "Lives: 0 x 150", "Time: 0 (+300)", 307},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeLine);
        auto win = WinSubState::make(c.score, c.lives, c.time, std::nullopt);
        EXPECT_EQ(win->score, c.score);
        EXPECT_DOUBLE_EQ(win->lives, c.lives);
        EXPECT_DOUBLE_EQ(win->time, c.time);
        EXPECT_FALSE(win->token);
        EXPECT_EQ(win->totalScore, c.total);
        const auto texts = labels(*win);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0]->text, "Score: " + std::to_string(c.score));
        EXPECT_EQ(texts[1]->text, c.livesLine);
        EXPECT_EQ(texts[2]->text, c.timeLine);
        EXPECT_EQ(texts[3]->text, "Total: " + std::to_string(c.total));
        EXPECT_EQ(texts[4]->text, "Restart");
        // These screens are built without being opened on the host, and each one is destroyed
        // before the next is made.
        win->destroy();
    }
    // Bad figures never make undefined arithmetic: a huge or NaN time counts
    // as its saturated whole seconds, never as a bonus.
    EXPECT_EQ(WinSubState::timeBonus(2147483647), 0);
    EXPECT_EQ(WinSubState::timeBonus(-2147483647 - 1), 0);
    // A negative time adds its size: 300 − (−5) = 305.
    EXPECT_EQ(WinSubState::timeBonus(-5), 305);
}

TEST_F(WinSubStateTest, LayoutWithAToken) {
    // With a token there are 9 members, two more than the 7 without one; the score button sits at
    // index 7 and its label is texts[5].
    openWin(1200, 3, 95.7, "tok-42");
    EXPECT_EQ(*screen->token, "tok-42");
    ASSERT_EQ(screen->members.size(), 9u);
    EXPECT_EQ(screen->members[0], screen->bg);
    EXPECT_DOUBLE_EQ(screen->bg->get_width(), 529);
    EXPECT_DOUBLE_EQ(screen->bg->get_height(), 595);
    // (1920 − 529) / 2 = 695.5 and (1080 − 595) / 2 = 242.5, so the box is centred on a 1920 ×
    // 1080 area, and every position below is an offset from its corner.
    EXPECT_DOUBLE_EQ(screen->bg->x, 695.5);
    EXPECT_DOUBLE_EQ(screen->bg->y, 242.5);
    auto heading = std::dynamic_pointer_cast<TitleText>(screen->members[1]);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->white->text, "Win");
    EXPECT_DOUBLE_EQ(heading->white->x, 695.5 + 150);
    EXPECT_DOUBLE_EQ(heading->white->y, 242.5 + 63);
    EXPECT_DOUBLE_EQ(*heading->white->_defaultFormat->size, 76);

    const auto texts = labels(*screen);
    ASSERT_EQ(texts.size(), 6u);
    // The Score, Lives and Time rows are 60 apart; Total sits 90 below Time.
    const double rows[] = {194, 254, 314, 404};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(texts[i]->x, 695.5 + 102) << i;
        EXPECT_DOUBLE_EQ(texts[i]->y, 242.5 + rows[i]) << i;
        EXPECT_DOUBLE_EQ(*texts[i]->_defaultFormat->size, 50) << i;
    }
    EXPECT_DOUBLE_EQ(texts[4]->x, 695.5 + 66);
    EXPECT_DOUBLE_EQ(texts[4]->y, 242.5 + 490);
    EXPECT_DOUBLE_EQ(*texts[4]->_defaultFormat->size, 60);

    EXPECT_EQ(screen->members[7], screen->scoreButton);
    EXPECT_DOUBLE_EQ(screen->scoreButton->x, 1552);
    EXPECT_DOUBLE_EQ(screen->scoreButton->y, 40);
    EXPECT_EQ(texts[5]->text, "Submit Score");
    // The label is centred on a point 164 right of and 113 below the button's corner, whatever its
    // text's width and height.
    EXPECT_NEAR(texts[5]->x + texts[5]->get_width() * 0.5, 1552 + 164, 1e-9);
    EXPECT_NEAR(texts[5]->y + texts[5]->get_height() * 0.5, 40 + 103 + 10, 1e-9);
    // Only the colour bits are compared: every label, the button's included, has zero red, green
    // and blue.
    for (const auto& t : texts) EXPECT_EQ(static_cast<unsigned>(t->color) & 0xFFFFFFu, 0u) << t->text;
}

TEST_F(WinSubStateTest, WithoutATokenOnlyTheRestartRemains) {
    openWin(500, 1, 200, std::nullopt);
    EXPECT_EQ(screen->members.size(), 7u);
    EXPECT_EQ(screen->scoreButton, nullptr);
    // Input counts only after waitUntilFree; the confirm test shows that a key pressed before it
    // is ignored.
    waitUntilFree(*screen);
    click(1552 + 164, 40 + 103);  // where the button would be
    step();
    EXPECT_EQ(screen->subState, nullptr);
    EXPECT_EQ(screen->scoreState, nullptr);
    // No submission screen opened, and the click on the empty spot did not restart either.
    EXPECT_FALSE(restartRequested());
    // 960, 540 lies inside the background box (695.5 to 1224.5 across, 242.5 to 837.5 down), and a
    // click there restarts.
    click(960, 540);
    EXPECT_TRUE(restartRequested());
}

TEST_F(WinSubStateTest, TheConfirmButtonRestartsWithOrWithoutAToken) {
    for (bool withToken : {false, true}) {
        SCOPED_TRACE(withToken);
        // Resets the requested state to the current one, so a restart recorded in the previous
        // round does not count in this one.
        gameObject->_requestedState = gameObject->_state;
        openWin(1, 1, 1, withToken ? std::optional<std::string>("t") : std::nullopt);
        press(OrbKey::SPACE);
        EXPECT_FALSE(restartRequested());
        waitUntilFree(*screen);
        press(OrbKey::SPACE);
        EXPECT_TRUE(restartRequested());
        // Closes this round's win screen so that the next round can open a fresh one on the host.
        host->closeSubState();
        step();
    }
}

TEST_F(WinSubStateTest, BackingOutOfTheSubmissionStaysAndSendingRestarts) {
    openWin(1200, 3, 95.7, "tok-42");
    waitUntilFree(*screen);
    clickOn(*screen->scoreButton);
    step();
    auto first = submitScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(screen->scoreState, first);
    ASSERT_TRUE(first->token);
    EXPECT_EQ(*first->token, "tok-42");
    // 1855 is the first row's total above, not the bare score of 1200.
    EXPECT_EQ(first->score, 1855) << "the total is handed over";
    EXPECT_FALSE(first->sent);

    // Back without sending: the win screen stays and takes input again.
    first->onBack();
    step();
    EXPECT_EQ(screen->subState, nullptr);
    EXPECT_EQ(host->subState, screen);
    EXPECT_FALSE(restartRequested());

    // A second submission screen; this time the player sends, and its close,
    // whenever it comes, restarts.
    clickOn(*screen->scoreButton);
    step();
    auto second = submitScreen();
    ASSERT_NE(second, nullptr);
    // Each click on the button makes a new submission screen instead of reusing the closed one.
    EXPECT_NE(second, first);
    // Submitted (to a closed port, so the request fails at once): the screen
    // closes by itself once the request has ended, and that close restarts.
    second->onSubmit();
    EXPECT_TRUE(second->sent);
    EXPECT_FALSE(restartRequested()) << "not before the close";
    // The 20 s deadline only bounds the wait; the loop ends as soon as the restart is seen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!restartRequested() && std::chrono::steady_clock::now() < deadline) {
        score::Handover::deliver();  // as the loop does before each frame's steps
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(restartRequested());
    EXPECT_EQ(screen->subState, nullptr);
}

TEST_F(WinSubStateTest, ClicksOnTransparentPartsDoNothing) {
    openWin(1200, 3, 95.7, "tok-42");
    waitUntilFree(*screen);
    // Pixel 0, 0 of both images has alpha 0, so the clicks below, at the button's and the
    // background's top-left corners, land on transparent pixels.
    ASSERT_EQ(screen->scoreButton->framePixels->getPixel32(0, 0) >> 24, 0u);
    ASSERT_EQ(screen->bg->framePixels->getPixel32(0, 0) >> 24, 0u);
    click(1552, 40);
    click(695.5, 242.5);
    step();
    EXPECT_EQ(screen->subState, nullptr);
    // Even the background, which restarts when clicked elsewhere, ignores a click on a transparent
    // pixel.
    EXPECT_FALSE(restartRequested());
}

}  // namespace
