// GL windows on the test display (Xvfb with Mesa's software GL).
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <utility>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "hostkit/app/WindowClient.h"
#include "native/sdl/SdlWindow.h"
#include "runtime/Clock.h"
#include "runtime/Dynamic.h"
#include "tests/support/x11/ServerWindow.h"

namespace {

using hostkit::app::Application;
using hostkit::app::Window;
using runtime::Dynamic;

// The red channel of a pixel of the frame being drawn.
int red() {
    unsigned char px[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return px[0];
}

TEST(GLWindow, OpenGLContextClearsAndSwaps) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 64}, {"height", 32}, {"title", "gl"}});
    rec.asRecord().set("context",
                       Dynamic::record({{"hardware", true}, {"background", 0x3366CC}, {"vsync", false}}));
    auto w = app.createWindow(rec);
    ASSERT_EQ(w->renderContextType(), "opengl");
    EXPECT_FALSE(w->renderContextVersion().empty());
    EXPECT_EQ(w->get_width(), 64);
    EXPECT_EQ(w->get_height(), 32);
    w->makeCurrent();
    w->clear(0xFF8000);
    unsigned char px[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0xFF);
    EXPECT_EQ(px[1], 0x80);
    EXPECT_EQ(px[2], 0x00);
    // Unmapped until its first frame is shown.
    EXPECT_FALSE(w->native()->isShown());
    w->swap();
    EXPECT_TRUE(w->native()->isShown());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

std::pair<int, int> sizeOf(const Window& w) { return {w.get_width(), w.get_height()}; }

// A client that keeps the sizes its window hands it.
struct Sizes : hostkit::app::WindowClient {
    std::vector<std::pair<int, int>> heard;
    double frameRate() const override { return 60; }
    void onFrame(Window&) override {}
    void onResize(int w, int h) override { heard.emplace_back(w, h); }
    void onFocus(bool) override {}
};

// A window asked to open full screen is on the screen from the start, at the
// size the X server gave it: the screen's where a window manager made it full
// screen, its own where nobody answered the request (a bare X server, like
// the test display). A program lays its first picture out for that size, so
// it must be the one the window has, not the one asked for.
TEST(GLWindow, FullScreenFromTheStart) {
    for (bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "GL" : "software");
        Application app;
        Dynamic rec = Dynamic::record({{"width", 64}, {"height", 32}, {"fullscreen", true}});
        rec.asRecord().set("context", Dynamic::record({{"hardware", hardware}, {"vsync", false}}));
        auto w = app.createWindow(rec);
        EXPECT_TRUE(w->native()->isShown());
        const auto server = orbtest::serverWindowSize(w->nativeId());
        ASSERT_TRUE(server) << "the window is not on an X server";
        EXPECT_EQ(sizeOf(*w), *server);
    }
}

// Switched to full screen once open, a window reports the size the switch
// left it with on the server, and its client hears of any change at once.
TEST(GLWindow, SwitchingToFullScreenGivesTheClientTheSizeTheWindowHas) {
    for (bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "GL" : "software");
        Application app;
        Dynamic rec = Dynamic::record({{"width", 64}, {"height", 32}});
        rec.asRecord().set("context", Dynamic::record({{"hardware", hardware}, {"vsync", false}}));
        auto w = app.createWindow(rec);
        w->swap();  // on the screen
        Sizes client;
        w->setClient(&client);
        w->set_fullscreen(true);
        EXPECT_TRUE(w->get_fullscreen());
        const auto server = orbtest::serverWindowSize(w->nativeId());
        ASSERT_TRUE(server) << "the window is not on an X server";
        EXPECT_EQ(sizeOf(*w), *server);
        if (*server == std::make_pair(64, 32)) {
            EXPECT_TRUE(client.heard.empty());
        } else {
            EXPECT_EQ(client.heard, (std::vector<std::pair<int, int>>{*server}));
        }
        w->setClient(nullptr);
    }
}

TEST(GLWindow, DepthStencilAndSamplesAsAsked) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 32}, {"height", 32}});
    rec.asRecord().set("context",
                       Dynamic::record({{"depth", false}, {"stencil", true}, {"antialiasing", 4}}));
    auto w = app.createWindow(rec);
    ASSERT_EQ(w->renderContextType(), "opengl");
    // A window whose multisampling cannot be given still opens.
    EXPECT_GT(w->get_width(), 0);
}

TEST(GLWindow, SoftwareWhenHardwareIsOff) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 32}, {"height", 32}});
    rec.asRecord().set("context", Dynamic::record({{"hardware", false}}));
    EXPECT_EQ(app.createWindow(rec)->renderContextType(), "software");
}

// Each frame clears the window to red = its number and takes `frameMs` on
// the manual clock; at 10 fps a frame of 150 ms ends with the next one due.
struct Frames : hostkit::app::WindowClient {
    runtime::Clock::Manual& clock;
    double frameMs = 0;
    int frames = 0;
    // At the last frame's start: whether the one before was still unshown,
    // and the picture then waiting in the window.
    bool pendingAtStart = false;
    int pictureAtStart = -1;
    bool pendingWhenDrawn = false;
    explicit Frames(runtime::Clock::Manual& c) : clock(c) {}
    double frameRate() const override { return 10; }
    void onFrame(Window& w) override {
        pendingAtStart = w.swapPending();
        pictureAtStart = red();
        // The frame's update (no drawing) runs first, as the stage's does.
        clock.advance(frameMs);
        ++frames;
        w.clear(frames << 16);
        pendingWhenDrawn = w.swapPending();
    }
    void onResize(int, int) override {}
    void onFocus(bool) override {}
};

// A frame that ends late is left to the GL while the next frame's update
// runs, untouched, and is swapped before anything draws into the window
// again; a frame with time to spare is swapped at once. None is left
// unshown when the loop returns.
TEST(GLWindow, AFrameEndingLateShowsBeforeTheNextDrawing) {
    runtime::Clock::Manual clock{0};
    clock.install();
    Application::setWait([&clock](double ms) { clock.advance(ms); });
    Frames client(clock);
    Application app;
    Dynamic rec = Dynamic::record({{"width", 32}, {"height", 32}});
    rec.asRecord().set("context", Dynamic::record({{"hardware", true}, {"background", 0}, {"vsync", false}}));
    auto w = app.createWindow(rec);
    ASSERT_TRUE(w->isGL());
    w->setClient(&client);

    const double frameMs[] = {0, 150, 150, 10, 150, 0};
    bool lastLate = false;
    for (double ms : frameMs) {
        client.frameMs = ms;
        while (!app.step()) clock.advance(1);
        SCOPED_TRACE(client.frames);
        EXPECT_EQ(client.pendingAtStart, lastLate);
        if (lastLate) {
            EXPECT_EQ(client.pictureAtStart, client.frames - 1);
        }
        EXPECT_FALSE(client.pendingWhenDrawn);
        lastLate = ms > 100;
        EXPECT_EQ(w->swapPending(), lastLate);
        if (lastLate) {
            EXPECT_EQ(red(), client.frames);
        }
    }
    // A frame shown in the middle of a frame: the one left waiting shows
    // first, and the late swap then leaves the screen alone.
    client.frameMs = 150;
    ASSERT_EQ(app.runFrames(1), 1);
    EXPECT_FALSE(w->swapPending());
    ASSERT_TRUE(app.step());
    ASSERT_TRUE(w->swapPending());
    w->holdNextSwap();
    EXPECT_FALSE(w->swapPending());
    w->swapLater();
    EXPECT_FALSE(w->swapPending());
    w->setClient(nullptr);
    Application::setWait(nullptr);
}

}  // namespace
