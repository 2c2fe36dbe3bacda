// The game's loading screen on a headless stage: what create builds (gradient
// and percentage field, their sizes and format), the percentage each update
// shows, the hand-over on the first frame through the loader driver with 100%
// on screen, and a screen left without children after destroy.
#include "game/Preloader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/image/Png.h"
#include "native/sdl/SdlWindow.h"
#include "runtime/Clock.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/LoaderInfo.h"
#include "stagekit/display/Preloader.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Stage.h"
#include "stagekit/display/StageAlign.h"
#include "stagekit/display/StageScaleMode.h"
#include "stagekit/events/Event.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextFormatAlign.h"

namespace {

using game::Preloader;
using stagekit::display::Stage;

// The screen that notes the percentage it still shows when it is taken down.
struct WatchedPreloader : Preloader {
    ORB_CLASS(WatchedPreloader, Preloader)
    void update(double percent) override {
        Preloader::update(percent);
        updates.push_back(percent);
    }
    void destroy() override {
        if (progress) lastShown = progress->get_text();
        Preloader::destroy();
        ++destroys;
    }
    std::vector<double> updates;
    std::string lastShown;
    int destroys = 0;
};

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.install();
        auto& info = stagekit::display::LoaderInfo::application();
        info->bytesLoaded = 0;
        info->bytesTotal = 0;
    }
    void TearDown() override { stage.reset(); }

    std::shared_ptr<Stage> stageOf(int w, int h) { return stage = Stage::create(nullptr, w, h); }

    runtime::Clock::Manual clock{5000};
    std::shared_ptr<Stage> stage;
};

TEST_F(PreloaderTest, NothingBuiltBeforeItIsOnTheStage) {
    auto screen = Preloader::make();
    EXPECT_EQ(screen->minDisplayTime, 0);
    EXPECT_TRUE(screen->_loaded) << "everything is embedded: loaded from the start";
    EXPECT_EQ(screen->background, nullptr);
    EXPECT_EQ(screen->progress, nullptr);
    EXPECT_EQ(screen->get_numChildren(), 0);
    screen->update(0.5);  // no field yet: nothing to show, nothing breaks
    EXPECT_EQ(screen->progress, nullptr);
}

TEST_F(PreloaderTest, CreateBuildsTheGradientUnderACentredWhiteField) {
    auto s = stageOf(854, 480);
    s->set_scaleMode(stagekit::display::StageScaleMode::SHOW_ALL);
    auto screen = Preloader::make();
    s->addChild(screen);
    EXPECT_EQ(s->get_scaleMode(), stagekit::display::StageScaleMode::NO_SCALE);
    EXPECT_EQ(s->get_align(), stagekit::display::StageAlign::TOP_LEFT);

    ASSERT_NE(screen->background, nullptr);
    ASSERT_NE(screen->progress, nullptr);
    ASSERT_EQ(screen->get_numChildren(), 2);
    EXPECT_EQ(screen->getChildAt(0), screen->background);
    EXPECT_EQ(screen->getChildAt(1), screen->progress);

    const auto& field = *screen->progress;
    EXPECT_DOUBLE_EQ(field.get_width(), 854);
    EXPECT_DOUBLE_EQ(field.get_x(), 0);
    EXPECT_DOUBLE_EQ(field.get_y(), 205);
    EXPECT_EQ(field.get_text(), "");
    EXPECT_TRUE(field.get_embedFonts());
    EXPECT_FALSE(field.get_selectable());
    const auto format = field.get_defaultTextFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->font, "_sans");
    EXPECT_EQ(format->size, 70);
    EXPECT_EQ(format->color, 0xFFFFFF);
    EXPECT_EQ(format->align, stagekit::text::TextFormatAlign::CENTER);
    EXPECT_FALSE(format->bold.value_or(false)) << "the field's own default";
    EXPECT_FALSE(format->italic.value_or(false));
}

TEST_F(PreloaderTest, ShowsTheShareAsAWholePercentRoundedHalfUp) {
    struct Case {
        double percent;
        const char* text;
    };
    const Case cases[] = {{0, "0%"},      {1, "100%"},   {0.125, "13%"}, {0.004, "0%"},
                          {0.994, "99%"}, {0.005, "1%"}, {0.5, "50%"},   {0.37, "37%"}};
    auto s = stageOf(854, 480);
    auto screen = Preloader::make();
    s->addChild(screen);
    for (const auto& c : cases) {
        screen->update(c.percent);
        EXPECT_EQ(screen->progress->get_text(), c.text) << c.percent;
    }
}

TEST_F(PreloaderTest, TheFirstFrameShows100PercentAndEndsTheScreen) {
    auto s = stageOf(854, 480);
    auto screen = WatchedPreloader::make();
    int unloads = 0;
    screen->addEventListener(stagekit::events::Event::UNLOAD, [&](stagekit::events::Event&) { ++unloads; });
    stagekit::display::Preloader driver(screen, s);
    bool started = false;
    driver.onComplete.add([&] { started = true; });
    ASSERT_EQ(screen->get_stage(), s.get()) << "the driver shows the screen";
    ASSERT_NE(screen->progress, nullptr);
    driver.start();
    EXPECT_FALSE(started) << "the screen holds the start until its frame";

    s->frame();
    EXPECT_EQ(screen->updates, (std::vector<double>{1}));
    EXPECT_EQ(screen->lastShown, "100%");
    EXPECT_EQ(screen->destroys, 1);
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(screen->_destroyed);
    EXPECT_TRUE(started);
    EXPECT_EQ(screen->get_numChildren(), 0);
    EXPECT_EQ(screen->background, nullptr);
    EXPECT_EQ(screen->progress, nullptr);

    // Further frames change nothing.
    s->frame();
    EXPECT_EQ(screen->updates.size(), 1u);
    EXPECT_EQ(screen->destroys, 1);
}

TEST_F(PreloaderTest, DestroyLeavesNoChildrenAndMayRunTwice) {
    auto s = stageOf(640, 360);
    auto screen = Preloader::make();
    s->addChild(screen);
    ASSERT_EQ(screen->get_numChildren(), 2);
    screen->destroy();
    EXPECT_EQ(screen->get_numChildren(), 0);
    EXPECT_EQ(screen->background, nullptr);
    EXPECT_EQ(screen->progress, nullptr);
    screen->destroy();
    EXPECT_EQ(screen->get_numChildren(), 0);
}

// In a real window, through the main loop: the screen shows as soon as the
// driver puts it on the stage, before loading and before the first frame;
// the frame in which it hands over shows it again with "100%", not the stage
// without it, and that picture stays until the program's own first frame. The
// program here starts with nothing to show in its first frame, as the game
// does while its first state is being built. The shown frame is saved as
// preloader-first-frame.png.
TEST_F(PreloaderTest, TheWindowShowsTheScreenFromTheFirstFrameUntilTheProgramDraws) {
    hostkit::app::Application app;
    hostkit::app::Application::setWait([this](double ms) { clock.advance(ms); });
    runtime::Dynamic ctx = runtime::Dynamic::record({{"hardware", false}, {"background", 0}});
    runtime::Dynamic rec = runtime::Dynamic::record({{"width", 320}, {"height", 200}, {"title", "first"}});
    rec.asRecord().set("context", ctx);
    app.createWindow(rec);
    stage = Stage::create(app.window.get());
    auto renderer = std::dynamic_pointer_cast<stagekit::display::SoftwareRenderer>(stage->renderer());
    ASSERT_TRUE(renderer);

    auto diff = [](std::uint32_t a, std::uint32_t b) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return d;
    };
    // The window is not on the screen before it has the screen to show, and
    // maps with it: what it shows on mapping is the gradient.
    EXPECT_FALSE(app.window->native()->isShown()) << "mapped before its first picture";
    auto screen = Preloader::make();
    stagekit::display::Preloader driver(screen, stage);
    EXPECT_TRUE(app.window->native()->isShown());
    std::uint32_t onScreen = 0;
    ASSERT_TRUE(app.window->native()->readSurface(&onScreen, 1, 1));
    EXPECT_LE(diff(onScreen, Preloader::TOP_COLOR), 3) << "the window's first picture";
    // The program: a picture from its second frame on.
    auto program = std::make_shared<stagekit::display::Shape>();
    int programFrames = 0;
    driver.onComplete.add([&] {
        stage->addChild(program);
        program->addEventListener(stagekit::events::Event::ENTER_FRAME, [&](stagekit::events::Event&) {
            if (++programFrames == 1) {
                program->get_graphics()->beginFill(0x00FF00);
                program->get_graphics()->drawRect(0, 0, 320, 200);
            }
        });
    });
    // Shown as soon as it is on the stage, before loading and before any
    // frame: the gradient, the percentage still empty.
    EXPECT_LE(diff(renderer->pixel(2, 0), Preloader::TOP_COLOR), 3) << "shown before the first frame";
    driver.start();

    ASSERT_EQ(app.runFrames(1), 1);
    EXPECT_EQ(screen->get_stage(), nullptr) << "handed over in the first frame";
    EXPECT_EQ(programFrames, 0);
    std::vector<std::uint32_t> shown(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) shown[std::size_t(y) * 320 + x] = renderer->pixel(x, y);
    auto png = native::image::Png::encode(shown.data(), 320, 200, 320 * 4, false);
    std::ofstream("preloader-first-frame.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_LE(diff(renderer->pixel(2, 0), Preloader::TOP_COLOR), 3) << "the gradient's top";
    EXPECT_GT(diff(renderer->pixel(2, 199), Preloader::TOP_COLOR), 20) << "running down";
    int white = 0;
    for (int y = 65; y < 135; ++y)
        for (int x = 60; x < 260; ++x) white += diff(renderer->pixel(x, y), 0xFFFFFF) <= 20;
    EXPECT_GT(white, 100) << "the percentage";

    // The next frame is the program's own.
    ASSERT_EQ(app.runFrames(1), 1);
    EXPECT_EQ(programFrames, 1);
    EXPECT_EQ(renderer->pixel(2, 0), 0xFF00FF00u);
    stage.reset();
    hostkit::app::Application::setWait(nullptr);
}

}  // namespace
