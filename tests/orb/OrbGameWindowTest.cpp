// The game's start-up on a real window (the test display): the start-full-
// screen argument switches a window to full screen, and a window opened full
// screen stays so when the argument is off.
#include <gtest/gtest.h>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"

namespace {

using runtime::Dynamic;

// Opens a 320 x 200 window (full screen or not), starts a game on its stage
// and tells whether the window is full screen afterwards.
bool fullScreenAfterStartUp(bool windowFullScreen, bool startFullscreen) {
    hostkit::app::Application app;
    auto window = app.createWindow(Dynamic::record(
        {{"width", 320}, {"height", 200}, {"fullscreen", windowFullScreen}, {"title", "OrbGameWindowTest"}}));
    EXPECT_EQ(window->get_fullscreen(), windowFullScreen);
    auto stage = stagekit::display::Stage::create(window.get());
    auto game = orb::OrbGame::make(320, 200, nullptr, 60, 60, true, startFullscreen);
    stage->addChild(game);
    bool full = window->get_fullscreen();
    stage->removeChild(game);
    orb::OrbG::game = nullptr;
    return full;
}

TEST(OrbGameWindow, AWindowOpenedFullScreenStaysSo) { EXPECT_TRUE(fullScreenAfterStartUp(true, false)); }

TEST(OrbGameWindow, StartFullscreenSwitchesAWindowToFullScreen) {
    EXPECT_TRUE(fullScreenAfterStartUp(false, true));
}

TEST(OrbGameWindow, AWindowedStartStaysWindowed) { EXPECT_FALSE(fullScreenAfterStartUp(false, false)); }

}  // namespace
