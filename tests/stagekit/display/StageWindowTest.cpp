// The stage as the client of a real (software, SDL dummy driver) window,
// driven through the application's main loop with a manual clock.
#include <gtest/gtest.h>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "runtime/Clock.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"

using hostkit::app::Application;
using runtime::Dynamic;
using namespace stagekit::display;
using stagekit::events::Event;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace {

// Installs a manual clock, routes the application's waits into it so the main loop advances time
// without sleeping, and opens a 64 × 48 window asking for no hardware context and a 0x102030
// background.
class StageOnWindow : public testing::Test {
protected:
    runtime::Clock::Manual clock{0};
    Application app;
    void SetUp() override {
        clock.install();
        Application::setWait([this](double ms) { clock.advance(ms); });
        app.meta.set("file", "VeloraRazizur");
        Dynamic ctx = Dynamic::record({{"hardware", false}, {"background", 0x102030}});
        Dynamic rec = Dynamic::record({{"width", 64}, {"height", 48}, {"title", "stage"}});
        rec.asRecord().set("context", ctx);
        app.createWindow(rec);
    }
    // Clearing the wait matters because the lambda captures this fixture, which is destroyed after
    // the test.
    void TearDown() override { Application::setWait(nullptr); }
};

TEST_F(StageOnWindow, AttachesSizesAndDrawsThroughTheMainLoop) {
    // Creating the stage on the window makes it the window's client and gives it the window's
    // size, context type, metadata and a renderer.
    auto stage = Stage::create(app.window.get());
    EXPECT_EQ(app.window->client(), stage.get());
    EXPECT_EQ(stage->get_stageWidth(), app.window->get_width());
    EXPECT_EQ(stage->get_stageHeight(), app.window->get_height());
    EXPECT_EQ(stage->get_contextType(), "software");
    EXPECT_EQ(stage->metadata("file"), "VeloraRazizur");
    auto renderer = std::dynamic_pointer_cast<SoftwareRenderer>(stage->renderer());
    ASSERT_TRUE(renderer);

    auto box = std::make_shared<Sprite>();
    box->get_graphics()->beginFill(0xFFFF00);
    box->get_graphics()->drawRect(0, 0, 4, 4);
    stage->addChild(box);
    int frames = 0;
    box->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) {
                              ++frames;
                              box->set_x(box->get_x() + 1);
                          }));
    stage->set_frameRate(30);
    // The listener moves the 4-pixel box right by one per frame, so after three frames it spans x
    // 3..6: (3, 0) is yellow and (2, 0) shows the window's background.
    EXPECT_EQ(app.runFrames(3), 3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(renderer->pixel(3, 0), 0xFFFFFF00u);
    EXPECT_EQ(renderer->pixel(2, 0), 0xFF102030u);  // the window's background colour
    // Dropping the last reference to the stage detaches it from the window.
    stage.reset();
    EXPECT_EQ(app.window->client(), nullptr);  // detached when the stage goes
}

}  // namespace
