// The main loop driven frame by frame under SDL's dummy video driver, with a
// manual clock.
#include <gtest/gtest.h>

#include <csignal>

#include <cmath>
#include <string>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/app/Window.h"
#include "hostkit/app/WindowClient.h"
#include "native/sdl/Events.h"
#include "runtime/Clock.h"

namespace {

using hostkit::app::Application;
using hostkit::app::Window;
using hostkit::app::WindowClient;
using native::sdl::WindowEvent;
using runtime::Dynamic;

struct Client : WindowClient {
    double fps = 60;
    std::vector<double> frameTimes;
    std::vector<std::string> log;
    std::function<void(Window&)> inFrame;

    double frameRate() const override { return fps; }
    void onFrame(Window& w) override {
        frameTimes.push_back(runtime::Clock::nowMs());
        log.push_back("frame");
        if (inFrame) inFrame(w);
    }
    void onResize(int w, int h) override {
        log.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    void onFocus(bool gained) override { log.push_back(gained ? "focus" : "blur"); }
};

class Loop : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        Application::setWait([this](double ms) {
            waits.push_back(ms);
            clock.advance(ms);
        });
        Dynamic ctx = Dynamic::record({{"hardware", false}});
        Dynamic rec = Dynamic::record({{"width", 320}, {"height", 200}, {"title", "loop"}});
        rec.asRecord().set("context", ctx);
        app.createWindow(rec);
        app.window->setClient(&client);
    }
    void TearDown() override { Application::setWait(nullptr); }

    // Steps the loop in 0.25 ms ticks until the clock reaches `untilMs`;
    // returns the frames run.
    int stepUntil(double untilMs) {
        int frames = 0;
        while (clock.now() < untilMs) {
            if (app.step()) ++frames;
            clock.advance(0.25);
        }
        return frames;
    }
    std::vector<std::string> nonFrames() const {
        std::vector<std::string> out;
        for (const auto& s : client.log)
            if (s != "frame") out.push_back(s);
        return out;
    }

    runtime::Clock::Manual clock{0};
    std::vector<double> waits;
    // Declared before the application: its window tells the client that it
    // closes when the application goes, so the client must still be there.
    Client client;
    Application app;
};

TEST_F(Loop, FramesPerSimulatedSecondFollowTheFrameRate) {
    struct R {
        double fps;
        int frames;
    };
    for (R r : {R{60, 60}, R{10, 10}, R{30, 30}}) {
        client.fps = r.fps;
        int n = stepUntil(clock.now() + 1000);
        EXPECT_EQ(n, r.frames) << r.fps << " fps";
    }
}

TEST_F(Loop, ADropToTenFramesTakesEffectAtOnce) {
    EXPECT_EQ(stepUntil(499.5), 30);
    client.fps = 10;  // as the engine does when the window loses focus
    EXPECT_EQ(stepUntil(999.5), 5);
    client.fps = 60;
    EXPECT_EQ(stepUntil(1499.5), 30);
}

TEST_F(Loop, RunFramesWaitsBetweenFrames) {
    client.fps = 10;
    EXPECT_EQ(app.runFrames(5), 5);
    ASSERT_EQ(client.frameTimes.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(client.frameTimes[i], 100.0 * i, 1e-6);
    // It waited, never busy-looped: one wait per frame after the first.
    EXPECT_EQ(waits.size(), 4u);
    for (double w : waits) EXPECT_NEAR(w, 100.0, 1e-6);
}

TEST_F(Loop, AStallDoesNotReplayMissedFrames) {
    app.step();
    clock.advance(1000);  // the process was stopped for a second
    EXPECT_TRUE(app.step());
    EXPECT_EQ(stepUntil(clock.now() + 16.0), 0);
    EXPECT_EQ(stepUntil(clock.now() + 2.0), 1);
}

TEST_F(Loop, BadFrameRatesDoNotStopTheLoop) {
    for (double fps : {0.0, -5.0, std::nan(""), 1e9}) {
        client.fps = fps;
        EXPECT_EQ(app.runFrames(2), 2) << fps;
    }
}

TEST_F(Loop, FrameHooksRunBeforeTheClientsFrame) {
    hostkit::app::FrameHooks::Hook hook = [this] { client.log.push_back("hook"); };
    hostkit::app::FrameHooks::add(hook);
    app.runFrames(2);
    hostkit::app::FrameHooks::remove(hook);
    EXPECT_EQ(client.log, (std::vector<std::string>{"hook", "frame", "hook", "frame"}));
}

TEST_F(Loop, FocusChangesAreReportedOnceEach) {
    std::uint32_t id = app.window->nativeId();
    for (auto t : {WindowEvent::Type::FocusLost, WindowEvent::Type::FocusLost, WindowEvent::Type::FocusGained,
                   WindowEvent::Type::FocusGained, WindowEvent::Type::FocusLost}) {
        WindowEvent e;
        e.type = t;
        e.windowId = id;
        native::sdl::Events::push(e);
    }
    app.runFrames(1);
    EXPECT_EQ(nonFrames(), (std::vector<std::string>{"blur", "focus", "blur"}));
    EXPECT_FALSE(app.window->get_focused());
    // Events arrive before the frame of their turn.
    EXPECT_EQ(client.log.back(), "frame");
}

TEST_F(Loop, ResizeReachesTheClientWithTheNewPixelSize) {
    app.window->resize(640, 360);
    app.runFrames(1);
    EXPECT_EQ(nonFrames(), (std::vector<std::string>{"resize 640x360"}));
    EXPECT_EQ(app.window->get_width(), 640);
    EXPECT_EQ(app.window->get_height(), 360);
}

TEST_F(Loop, ClosingTheWindowEndsExecWithZero) {
    client.inFrame = [this](Window& w) {
        if (client.frameTimes.size() == 3) {
            WindowEvent e;
            e.type = WindowEvent::Type::Close;
            e.windowId = w.nativeId();
            native::sdl::Events::push(e);
        }
    };
    EXPECT_EQ(app.exec(), 0);
    EXPECT_EQ(client.frameTimes.size(), 3u);
    EXPECT_TRUE(app.window->closed());
}

TEST_F(Loop, QuitGivesTheLoopsResult) {
    client.inFrame = [this](Window&) {
        if (client.frameTimes.size() == 2) app.quit(5);
    };
    EXPECT_EQ(app.exec(), 5);
    EXPECT_EQ(client.frameTimes.size(), 2u);
}

TEST_F(Loop, ASystemQuitEndsExec) {
    WindowEvent e;
    e.type = WindowEvent::Type::Quit;
    native::sdl::Events::push(e);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(client.frameTimes.empty());
}

// SIGINT and SIGTERM end the loop like any quit, after the frame in which
// they came, and its result tells which signal it was; a later quit of the
// system's own is 0 again.
TEST_F(Loop, ATerminationSignalEndsExecWith128PlusItsNumber) {
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        client.frameTimes.clear();
        client.inFrame = [this, sig](Window&) {
            if (client.frameTimes.size() == 2) ::raise(sig);
        };
        EXPECT_EQ(app.exec(), 128 + sig);
        EXPECT_EQ(client.frameTimes.size(), 2u);
    }
    client.inFrame = nullptr;
    WindowEvent e;
    e.type = WindowEvent::Type::Quit;
    native::sdl::Events::push(e);
    EXPECT_EQ(app.exec(), 0);
}

TEST_F(Loop, AnErrorInAFrameEscapesExec) {
    client.inFrame = [](Window&) { throw std::runtime_error("broken frame"); };
    EXPECT_THROW(app.exec(), std::runtime_error);
}

}  // namespace
