// The menus in the game's own loop over real play states, driven by whole
// frames and real key presses: the title screen's confirm starts the first
// run; the win screen's confirm switches to a new play state that shows the
// title again; the game-over screen's restarts straight into a new run.
#include <gtest/gtest.h>

#include <memory>

#include "game/menus/GameOverSubState.h"
#include "game/menus/InitialSubState.h"
#include "game/menus/WinSubState.h"
#include "game/play/PlayState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::PlayState;
using orb::input::keyboard::OrbKey;

class MenuChain : public PlayFixture {
protected:
    // SPACE pressed and let go, a frame each, after the screen's opening delay.
    void confirm(const game::menu::AbstractMenuState& screen) {
        for (int i = 0; i < 120 && (screen.delay > 0 || screen.buttonBlocked); ++i) frame();
        ASSERT_LE(screen.delay, 0);
        ASSERT_FALSE(screen.buttonBlocked);
        stage->dispatchKey(true, OrbKey::SPACE, ' ');
        frame();
        stage->dispatchKey(false, OrbKey::SPACE, ' ');
        frame();
    }
    // Frames until the game's state is a play state other than the one given.
    std::shared_ptr<PlayState> nextPlay(const std::shared_ptr<PlayState>& old) {
        for (int i = 0; i < 10; ++i) {
            if (play() && play() != old) return play();
            frame();
        }
        return nullptr;
    }
};

TEST_F(MenuChain, TitleStartsTheRunAndAWinRestartsUnderTheTitleAgain) {
    PlayState::firstPlay = true;
    startGame();
    auto first = play();
    auto title = std::dynamic_pointer_cast<game::menu::InitialSubState>(first->subState);
    ASSERT_TRUE(title);
    EXPECT_FALSE(first->enemySpawner);
    confirm(*title);
    frame();
    EXPECT_FALSE(first->subState) << "the title screen closed";
    EXPECT_TRUE(first->enemySpawner) << "and its close started the run";

    // A won run: the win screen over the frozen field, and its confirm.
    first->persistentUpdate = false;
    PlayState::firstPlay = true;
    auto win = game::menu::WinSubState::make(100, 2, 50, std::nullopt);
    first->openSubState(win);
    frame();
    ASSERT_EQ(first->subState, win);
    confirm(*win);
    auto second = nextPlay(first);
    ASSERT_TRUE(second) << "switched to a new play state";
    EXPECT_FALSE(first->subState) << "the old state went with its menu";
    EXPECT_TRUE(std::dynamic_pointer_cast<game::menu::InitialSubState>(second->subState))
        << "after a win the title comes back";
}

TEST_F(MenuChain, GameOverRestartsIntoARunAtOnce) {
    startGame();
    auto first = play();
    ASSERT_FALSE(first->subState);
    auto over = game::menu::GameOverSubState::make();
    first->openSubState(over);
    frame();
    ASSERT_EQ(first->subState, over);
    confirm(*over);
    auto second = nextPlay(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->subState);
    EXPECT_TRUE(second->enemySpawner);
}

}  // namespace
