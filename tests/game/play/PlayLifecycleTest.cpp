// The run's lifecycle: the first play state of the program shows the title
// menu over a running field and starts the run (spawner, play clock) when it
// closes; three seconds after the run's end the game-over or win screen
// opens once over the frozen field, and only a win brings the title back.
#include <gtest/gtest.h>

#include <memory>

#include "game/menus/GameOverSubState.h"
#include "game/menus/InitialSubState.h"
#include "game/menus/WinSubState.h"
#include "game/play/PlayState.h"
#include "game/play/enemy/Enemy.h"
#include "tests/game/play/PlayFixture.h"

namespace {

class PlayLifecycle : public PlayFixture {};

TEST_F(PlayLifecycle, TheFirstRunWaitsForTheTitleMenu) {
    game::PlayState::firstPlay = true;
    startGame();
    auto p = play();
    EXPECT_FALSE(game::PlayState::firstPlay);
    EXPECT_TRUE(p->persistentUpdate);
    ASSERT_TRUE(std::dynamic_pointer_cast<game::menu::InitialSubState>(p->subState));
    EXPECT_FALSE(p->enemySpawner);
    // The field runs under the menu: the stars move, the clock counts.
    const double starX = p->starBg[0]->x;
    for (int i = 0; i < 30; ++i) step();
    EXPECT_LT(p->starBg[0]->x, starX);
    EXPECT_GT(p->playTime, 0.4);
    EXPECT_FALSE(p->enemySpawner);

    p->subState->close();
    step();
    EXPECT_FALSE(p->subState);
    ASSERT_TRUE(p->enemySpawner);
    EXPECT_LT(p->playTime, 0.05);  // restarted at 0 by the close
}

TEST_F(PlayLifecycle, LaterRunsStartAtOnce) {
    startGame();
    auto p = play();
    EXPECT_FALSE(p->subState);
    EXPECT_FALSE(p->persistentUpdate);
    EXPECT_TRUE(p->enemySpawner);
}

class PlayEnd : public PlayFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayEnd, TheEndScreenOpensOnceAboutThreeSecondsLater) {
    const bool win = GetParam();
    startGame();
    auto p = play();
    p->enemySpawner = nullptr;
    p->score = 321;
    p->scoreToken = "tok";
    p->velora->health = 2;
    if (win) {
        auto boss = game::enemy::Enemy::make();
        boss->makeGraphic(10, 10);
        boss->isBoss = true;
        boss->size = 100;
        p->onEnemyKill(boss);
    } else {
        p->gameOver = true;
    }
    ASSERT_TRUE(p->gameOver);
    int steps = 0;
    while (!p->subState && steps < 400) {
        step();
        ++steps;
    }
    // 3 s at 1/60 s a step: the timer is below 0 after 181 steps.
    EXPECT_NEAR(steps, 181, 1);
    EXPECT_FALSE(p->persistentUpdate);
    if (win) {
        auto screen = std::dynamic_pointer_cast<game::menu::WinSubState>(p->subState);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->score, 1321);
        EXPECT_DOUBLE_EQ(screen->lives, 2);
        EXPECT_NEAR(screen->time, steps / 60.0, 0.05);
        EXPECT_EQ(screen->token, std::optional<std::string>("tok"));
        EXPECT_TRUE(game::PlayState::firstPlay);
    } else {
        EXPECT_TRUE(std::dynamic_pointer_cast<game::menu::GameOverSubState>(p->subState));
        EXPECT_FALSE(game::PlayState::firstPlay);
    }
    // Frozen: the state is no longer updated and the screen stays the same.
    auto screen = p->subState;
    const double timer = p->gameEndTimer;
    for (int i = 0; i < 20; ++i) step();
    EXPECT_EQ(p->subState, screen);
    EXPECT_DOUBLE_EQ(p->gameEndTimer, timer);
}

INSTANTIATE_TEST_SUITE_P(WinOrLoss, PlayEnd, ::testing::Bool());

}  // namespace
