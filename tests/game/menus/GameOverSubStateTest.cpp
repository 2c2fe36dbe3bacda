// The game-over screen: its layout and the restart into a new play state by a
// click on the panel or the confirm button.
#include "game/menus/GameOverSubState.h"

#include <gtest/gtest.h>

#include <memory>

#include "ScreenFixture.h"
#include "game/menus/TitleText.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/ui/GameInput.h"
#include "stagekit/ui/GameInputDevice.h"

namespace {

using game::menu::GameOverSubState;
using game::menu::TitleText;
using orb::input::keyboard::OrbKey;

class GameOverSubStateTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = GameOverSubState::make();
        open(screen);
    }
    void TearDown() override {
        screen.reset();
        ScreenFixture::TearDown();
    }
    std::shared_ptr<GameOverSubState> screen;
};

TEST_F(GameOverSubStateTest, PanelHeadingAndRetryInPlace) {
    ASSERT_EQ(screen->members.size(), 3u);
    EXPECT_EQ(screen->members[0], screen->bg);
    EXPECT_DOUBLE_EQ(screen->bg->x, 688);
    EXPECT_DOUBLE_EQ(screen->bg->y, 383);
    auto heading = std::dynamic_pointer_cast<TitleText>(screen->members[1]);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->white->text, "Game Over");
    EXPECT_DOUBLE_EQ(heading->white->x, 688 + 80);
    EXPECT_DOUBLE_EQ(heading->white->y, 383 + 94);
    EXPECT_DOUBLE_EQ(*heading->white->_defaultFormat->size, 72);
    auto retry = labels(*screen).at(0);
    EXPECT_EQ(retry->text, "Retry");
    EXPECT_DOUBLE_EQ(retry->x, 688 + 227);
    EXPECT_DOUBLE_EQ(retry->y, 383 + 214);
    EXPECT_DOUBLE_EQ(*retry->_defaultFormat->size, 36);
    EXPECT_EQ(retry->_font, "Blippo Black");
}

TEST_F(GameOverSubStateTest, ConfirmOrAClickOnThePanelStartsANewRun) {
    press(OrbKey::SPACE);
    click(960, 540);
    EXPECT_FALSE(restartRequested()) << "during the opening delay";
    waitUntilFree(*screen);
    click(100, 100);
    click(688, 383);  // the panel's see-through corner
    EXPECT_FALSE(restartRequested());
    click(960, 540);
    EXPECT_TRUE(restartRequested());

    // The loop's next step switches: the host and its menu are destroyed and
    // the new play state is created.
    frame();
    auto play = std::dynamic_pointer_cast<game::PlayState>(orb::OrbG::get_state());
    ASSERT_NE(play, nullptr);
    EXPECT_NE(std::static_pointer_cast<orb::OrbState>(play), host);
    EXPECT_EQ(host->subState, nullptr);
    EXPECT_EQ(screen->_parentState, nullptr);
}

TEST_F(GameOverSubStateTest, TheConfirmButtonAloneRestarts) {
    waitUntilFree(*screen);
    press(OrbKey::Z);
    EXPECT_TRUE(restartRequested());
}

}  // namespace

namespace {

// A gamepad face button confirms as the keys do: each of A, B, X and Y of the
// first active pad, pressed and let go, restarts.
TEST_F(GameOverSubStateTest, AGamepadFaceButtonRestarts) {
    stagekit::ui::GameInput::deviceAdded(0, "Xbox 360 Controller", "pad-0");
    step();
    auto pad = orb::OrbG::gamepads->getActiveGamepad(0);
    ASSERT_NE(pad, nullptr);
    auto device = stagekit::ui::GameInput::getDeviceAt(0);
    ASSERT_NE(device, nullptr);
    device->enabled = true;
    waitUntilFree(*screen);
    // A shoulder button is no confirm input.
    const int shoulder = pad->mapping->getRawID(4);
    ASSERT_GE(shoulder, 0);
    device->getControlAt(shoulder)->value = 1;
    step();
    device->getControlAt(shoulder)->value = 0;
    step();
    EXPECT_FALSE(restartRequested());
    for (int faceButton : {0, 1, 2, 3}) {
        SCOPED_TRACE(faceButton);
        gameObject->_requestedState = gameObject->_state;
        const int raw = pad->mapping->getRawID(faceButton);
        ASSERT_GE(raw, 0);
        device->getControlAt(raw)->value = 1;
        step();
        EXPECT_FALSE(restartRequested()) << "held";
        device->getControlAt(raw)->value = 0;
        step();
        EXPECT_TRUE(restartRequested());
    }
    stagekit::ui::GameInput::reset();
}

}  // namespace
