// The game's start-up on a real window (the test display): the start-full-
// screen argument switches a window to full screen, and a window opened full
// screen stays so when the argument is off. A window whose full-screen
// request nobody answers (the bare X server of the tests has no window
// manager) keeps its size, and the game's picture is letterboxed into that
// size, whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/math/OrbPoint.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"
#include "tests/support/x11/ServerWindow.h"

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

// A 1920 x 1080 game on a 400 x 400 window opened full screen, drawn red on
// the window's black: the stage, the scale mode and the picture the window
// shows on the server follow the size the window has there, which on a bare
// server is its own.
TEST(OrbGameWindow, AFullScreenPictureIsLetterboxedIntoTheSizeTheWindowHas) {
    for (bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "GL" : "software");
        hostkit::app::Application app;
        Dynamic attributes = Dynamic::record({{"width", 400}, {"height", 400}, {"fullscreen", true}});
        attributes.asRecord().set("context", Dynamic::record({{"hardware", hardware}, {"vsync", false}}));
        auto window = app.createWindow(attributes);
        const auto server = orbtest::serverWindowSize(window->nativeId());
        ASSERT_TRUE(server) << "the window is not on an X server";
        const auto [w, h] = *server;
        auto stage = stagekit::display::Stage::create(window.get());
        EXPECT_EQ(stage->get_stageWidth(), w);
        EXPECT_EQ(stage->get_stageHeight(), h);
        auto game = orb::OrbGame::make(1920, 1080, nullptr, 60, 60, true, false);
        int now = 1000;
        game->getTimer = [&now] { return now; };
        stage->addChild(game);
        now += 17;
        stage->frame();
        orb::OrbG::camera->bgColor = static_cast<int>(0xFFFF0000u);
        now += 17;
        stage->frame();
        window->swap();
        EXPECT_DOUBLE_EQ(orb::OrbG::scaleMode->deviceSize->x, w);
        EXPECT_DOUBLE_EQ(orb::OrbG::scaleMode->deviceSize->y, h);

        // The game's part of the window and the bars beside it, worked out
        // from the window's size as the scale mode's rule has it: the whole
        // width and a band of the height for a window narrower than 16:9.
        const bool narrow = double(w) / h < 1920.0 / 1080;
        const int gameW = narrow ? w : int(std::floor(h * (1920.0 / 1080)));
        const int gameH = narrow ? int(std::floor(w / (1920.0 / 1080))) : h;
        const int left = int(std::ceil((w - gameW) * 0.5)), top = int(std::ceil((h - gameH) * 0.5));
        auto shown = [&window](int x, int y) {
            return orbtest::serverWindowPixel(window->nativeId(), x, y).value_or(0);
        };
        EXPECT_EQ(shown(left + gameW / 2, top + gameH / 2), 0xFFFF0000u);
        EXPECT_EQ(shown(left + 2, top + 2), 0xFFFF0000u);
        EXPECT_EQ(shown(left + gameW - 3, top + gameH - 3), 0xFFFF0000u);
        if (top >= 4) {
            EXPECT_EQ(shown(w / 2, top / 2), 0xFF000000u);
            EXPECT_EQ(shown(w / 2, h - 1 - top / 2), 0xFF000000u);
        }
        if (left >= 4) {
            EXPECT_EQ(shown(left / 2, h / 2), 0xFF000000u);
            EXPECT_EQ(shown(w - 1 - left / 2, h / 2), 0xFF000000u);
        }
        stage->removeChild(game);
        orb::OrbG::game = nullptr;
    }
}

}  // namespace
