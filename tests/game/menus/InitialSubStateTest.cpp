// The title screen: its layout, its close by a click on the panel or the
// confirm button (which runs the opener's close callback), and the score list
// opened over it by its button, closed again and opened anew.
#include "game/menus/InitialSubState.h"

#include <gtest/gtest.h>

#include <memory>

#include "ScreenFixture.h"
#include "game/menus/ScoreSubState.h"
#include "game/menus/TitleText.h"
#include "orb/input/keyboard/OrbKey.h"
#include "stagekit/display/BitmapData.h"

namespace {

using game::menu::InitialSubState;
using game::menu::TitleText;
using orb::input::keyboard::OrbKey;

class InitialSubStateTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        title = InitialSubState::make();
        title->closeCallback = [this] { ++closed; };
        open(title);
        ASSERT_EQ(host->subState, title);
    }
    void TearDown() override {
        title.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<InitialSubState> title;
    int closed = 0;
};

TEST_F(InitialSubStateTest, PanelHeadingAndHighScoresButtonInPlace) {
    ASSERT_EQ(title->members.size(), 4u);
    EXPECT_EQ(title->members[0], title->bg);
    EXPECT_DOUBLE_EQ(title->bg->get_width(), 544);
    EXPECT_DOUBLE_EQ(title->bg->get_height(), 314);
    EXPECT_DOUBLE_EQ(title->bg->x, 688);
    EXPECT_DOUBLE_EQ(title->bg->y, 383);

    auto heading = std::dynamic_pointer_cast<TitleText>(title->members[1]);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->white->text, "Play");
    EXPECT_NEAR(heading->x + heading->get_width() * 0.5, 960, 1e-9);
    EXPECT_NEAR(heading->y + heading->get_height() * 0.5, 540, 1e-9);

    EXPECT_EQ(title->members[2], title->scoreButton);
    EXPECT_DOUBLE_EQ(title->scoreButton->get_width(), 328);
    EXPECT_DOUBLE_EQ(title->scoreButton->get_height(), 206);
    EXPECT_DOUBLE_EQ(title->scoreButton->x, 1552);
    EXPECT_DOUBLE_EQ(title->scoreButton->y, 40);

    auto label = labels(*title).at(0);
    EXPECT_EQ(label->text, "High Scores");
    EXPECT_EQ(static_cast<unsigned>(label->color) & 0xFFFFFFu, 0u);
    EXPECT_NEAR(label->x + label->get_width() * 0.5, 1552 + 164, 1e-9);
    EXPECT_NEAR(label->y + label->get_height() * 0.5, 40 + 103 + 10, 1e-9);
}

TEST_F(InitialSubStateTest, ConfirmClosesTheScreenThroughTheOpenersCallback) {
    press(OrbKey::SPACE);
    EXPECT_EQ(closed, 0) << "too early";
    waitUntilFree(*title);
    press(OrbKey::Z);
    // The close is asked for in this step and done in the next.
    EXPECT_EQ(host->subState, title);
    step();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(title->_parentState, nullptr) << "destroyed by the host";
}

TEST_F(InitialSubStateTest, AClickOnThePanelClosesItButNotOnItsTransparentCorner) {
    waitUntilFree(*title);
    ASSERT_EQ(title->bg->framePixels->getPixel32(0, 0) >> 24, 0u) << "the panel's corner is see-through";
    click(688, 383);
    step();
    EXPECT_EQ(closed, 0);
    click(960, 450);
    step();
    EXPECT_EQ(closed, 1);
}

TEST_F(InitialSubStateTest, TheButtonOpensTheScoreListOverTheScreenAgainAndAgain) {
    waitUntilFree(*title);
    clickOn(*title->scoreButton);
    step();
    auto list = title->subState;
    ASSERT_NE(std::dynamic_pointer_cast<game::menu::ScoreSubState>(list), nullptr);
    EXPECT_EQ(host->subState, title) << "the list is opened over the title screen";

    // While the list is open the title screen is not updated: neither the
    // confirm button nor a click on the panel reaches it.
    const double pointerX = title->pointerX;
    press(OrbKey::SPACE);
    click(960, 450);
    step();
    EXPECT_EQ(closed, 0);
    EXPECT_DOUBLE_EQ(title->pointerX, pointerX);

    list->close();
    step();
    EXPECT_EQ(title->subState, nullptr);
    EXPECT_EQ(host->subState, title);
    // Back on the title screen the button and the panel work again.
    clickOn(*title->scoreButton);
    step();
    ASSERT_NE(std::dynamic_pointer_cast<game::menu::ScoreSubState>(title->subState), nullptr);
    EXPECT_NE(title->subState, list) << "a new list each time";
    title->subState->close();
    step();
    click(960, 450);
    step();
    EXPECT_EQ(closed, 1);
}

}  // namespace
