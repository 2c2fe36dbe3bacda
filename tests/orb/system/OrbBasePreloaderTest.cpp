// The loading screen's base on a headless stage under a manual clock: when
// create, update and destroy run, the progress each frame shows with and
// without a minimum display time, the "unload" hand-over, the protocol of the
// plain DefaultPreloader, and the loader driver starting the program in
// either order of loading and hand-over.
#include "orb/system/OrbBasePreloader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/utils/Assets.h"
#include "hostkit/utils/Preloader.h"
#include "runtime/Clock.h"
#include "runtime/Type.h"
#include "stagekit/display/LoaderInfo.h"
#include "stagekit/display/Preloader.h"
#include "stagekit/display/Stage.h"
#include "stagekit/display/StageAlign.h"
#include "stagekit/display/StageScaleMode.h"
#include "stagekit/events/Event.h"
#include "stagekit/events/ProgressEvent.h"
#include "tests/support/ScratchDir.h"

namespace {

using orb::system::OrbBasePreloader;
using orb::system::_OrbBasePreloader::DefaultPreloader;
using stagekit::display::Stage;
using stagekit::events::Event;
using stagekit::events::ProgressEvent;

// A loading screen that writes down every hook call.
struct JournalPreloader : OrbBasePreloader {
    ORB_CLASS(JournalPreloader, OrbBasePreloader)
    void create() override {
        // The base create runs first, so "create" is written only after the base has set up the
        // stage; the later tests expect this.
        OrbBasePreloader::create();
        journal.push_back("create");
    }
    void update(double percent) override {
        OrbBasePreloader::update(percent);
        // std::to_string prints six decimals, so a progress of 1.0 is journaled as "update
        // 1.000000", the string the expectations compare against.
        journal.push_back("update " + std::to_string(percent));
        // Keeps the exact progress values for EXPECT_DOUBLE_EQ, since the journal strings are
        // rounded to six places.
        shown.push_back(percent);
    }
    void destroy() override {
        OrbBasePreloader::destroy();
        journal.push_back("destroy");
    }
    std::vector<std::string> journal;
    std::vector<double> shown;
};

// A plain DefaultPreloader that records the byte counts it is told.
struct CountingPreloader : DefaultPreloader {
    ORB_CLASS(CountingPreloader, DefaultPreloader)
    void onInit() override { ++inits; }
    // Pairs are appended in call order, so counts[0] is the report made when the screen is put on
    // the stage.
    void onUpdate(int loaded, int total) override { counts.push_back({loaded, total}); }
    int inits = 0;
    std::vector<std::pair<int, int>> counts;
};

class OrbBasePreloaderTest : public ::testing::Test {
protected:
    // The manual clock is installed before any screen is made, so each screen's _startTime reads
    // kStart and frameAt offsets are measured from its creation.
    void SetUp() override {
        clock.install();
        stage = Stage::create(nullptr, 854, 480);
        // The application LoaderInfo is shared by every test; it is zeroed because other tests
        // leave 10/300 or 300 bytes in it.
        auto& info = stagekit::display::LoaderInfo::application();
        info->bytesLoaded = 0;
        info->bytesTotal = 0;
    }
    void TearDown() override { stage.reset(); }

    // Puts the screen on the stage and counts the "unload" it dispatches.
    template <class P>
    void show(const std::shared_ptr<P>& screen) {
        // Besides counting, each "unload" must be neither bubbling nor cancelable.
        screen->addEventListener(Event::UNLOAD, [this](Event& e) {
            ++unloads;
            EXPECT_FALSE(e.bubbles);
            EXPECT_FALSE(e.cancelable);
        });
        // Adding to the stage is what triggers create, as the first test checks right after show.
        stage->addChild(screen);
    }
    // One display frame at the given clock time (ms since the test began).
    void frameAt(double ms) {
        // Sets absolute time, so frameAt(500) reads 10500, 500 ms after a screen made during the
        // test started.
        clock.set(kStart + ms);
        stage->frame();
    }

    static constexpr double kStart = 10000;
    runtime::Clock::Manual clock{kStart};
    std::shared_ptr<Stage> stage;
    int unloads = 0;
};

TEST_F(OrbBasePreloaderTest, ConstructedAsLoadedAndShownOnlyOnceOnStage) {
    auto screen = JournalPreloader::make();
    EXPECT_TRUE(screen->_loaded);
    EXPECT_EQ(screen->_percent, 1);
    EXPECT_FALSE(screen->_destroyed);
    EXPECT_EQ(screen->minDisplayTime, 0);
    // The start time is the clock reading at construction, here kStart.
    EXPECT_EQ(screen->_startTime, kStart);
    // Off the stage: no create and no frames.
    stage->frame();
    EXPECT_TRUE(screen->journal.empty());

    // The stage is put into other modes first, so the checks below prove the screen's create
    // switches them to NO_SCALE and TOP_LEFT.
    stage->set_scaleMode(stagekit::display::StageScaleMode::SHOW_ALL);
    stage->set_align(stagekit::display::StageAlign::BOTTOM);
    show(screen);
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"create"}));
    EXPECT_EQ(stage->get_scaleMode(), stagekit::display::StageScaleMode::NO_SCALE);
    EXPECT_EQ(stage->get_align(), stagekit::display::StageAlign::TOP_LEFT);
    EXPECT_EQ(unloads, 0);
}

TEST_F(OrbBasePreloaderTest, WithoutMinimumTheFirstFrameShowsAllAndHandsOver) {
    // Zero, a negative and NaN minimum all mean no waiting.
    for (double min : {0.0, -1.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(min);
        // Reset per iteration because the fixture counter outlives each screen.
        unloads = 0;
        auto screen = JournalPreloader::make(min);
        show(screen);
        frameAt(5);
        // Update at 1, then destroy, all within the first frame after show.
        EXPECT_EQ(screen->journal, (std::vector<std::string>{"create", "update 1.000000", "destroy"}));
        EXPECT_EQ(unloads, 1);
        EXPECT_TRUE(screen->_destroyed);
        // Later frames reach nothing; the listener is gone.
        frameAt(20);
        frameAt(40);
        EXPECT_EQ(screen->journal.size(), 3u);
        EXPECT_EQ(unloads, 1);
        EXPECT_FALSE(screen->hasEventListener(Event::ENTER_FRAME));
        // Taken off the stage so the next iteration's frames reach only the new screen.
        stage->removeChild(screen);
    }
}

TEST_F(OrbBasePreloaderTest, MinimumOfTwoSecondsHoldsTheProgressToTheTimePassed) {
    // The minimum is given in seconds, while frameAt takes milliseconds.
    auto screen = JournalPreloader::make(2.0);
    EXPECT_EQ(screen->minDisplayTime, 2);
    show(screen);
    struct Frame {
        double ms;
        double shown;
        bool handedOver;
    };
    // The shown value is the elapsed time over 2000 ms while below 1, e.g. 1999 / 2000 = 0.9995;
    // at 2000 it reaches 1 and the hand-over runs on that same frame.
    for (const Frame& f : {Frame{0, 0, false}, Frame{500, 0.25, false}, Frame{1000, 0.5, false},
                           Frame{1999, 0.9995, false}, Frame{2000, 1, true}}) {
        SCOPED_TRACE(f.ms);
        frameAt(f.ms);
        ASSERT_FALSE(screen->shown.empty());
        EXPECT_DOUBLE_EQ(screen->shown.back(), f.shown);
        EXPECT_EQ(screen->_destroyed, f.handedOver);
        EXPECT_EQ(unloads, f.handedOver ? 1 : 0);
    }
    EXPECT_EQ(screen->shown.size(), 5u);
    EXPECT_EQ(screen->journal.back(), "destroy");
    // After the hand-over no further update is recorded.
    frameAt(2500);
    EXPECT_EQ(screen->shown.size(), 5u);

    // A first frame well past the minimum passes the full progress at once.
    auto late = JournalPreloader::make(2.0);
    show(late);
    // 5000 ms over a 2000 ms minimum would be 2.5; the journal shows it capped at 1.
    frameAt(2000 + 3000);
    EXPECT_EQ(late->journal, (std::vector<std::string>{"create", "update 1.000000", "destroy"}));
}

TEST_F(OrbBasePreloaderTest, CompleteAndProgressNeverHandOverByThemselves) {
    auto screen = JournalPreloader::make(2.0);
    show(screen);
    // A 50 of 100 progress leaves _percent at 1; the base starts fully loaded and ignores it.
    ProgressEvent progress(ProgressEvent::PROGRESS, false, false, 50, 100);
    screen->dispatchEvent(progress);
    EXPECT_EQ(screen->_percent, 1);
    Event complete(Event::COMPLETE, false, true);
    // dispatchEvent returns false because the default was prevented, even though no listeners for
    // either type are registered.
    EXPECT_FALSE(screen->dispatchEvent(complete));
    EXPECT_TRUE(complete.isDefaultPrevented());
    EXPECT_EQ(unloads, 0);
    EXPECT_FALSE(screen->hasEventListener(Event::COMPLETE));
    EXPECT_FALSE(screen->hasEventListener(ProgressEvent::PROGRESS));
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"create"}));
    // Only the minimum's expiry, reached at 2000 ms, brings the hand-over.
    frameAt(2000);
    EXPECT_EQ(unloads, 1);
}

TEST_F(OrbBasePreloaderTest, DefaultPreloaderReportsBytesAndUnloadsOnComplete) {
    // Set before show, so the first onUpdate on the stage reports 10 of 300.
    auto& info = stagekit::display::LoaderInfo::application();
    info->bytesLoaded = 10;
    info->bytesTotal = 300;
    auto screen = CountingPreloader::make();
    show(screen);
    EXPECT_EQ(screen->inits, 1);
    ASSERT_EQ(screen->counts.size(), 1u);
    EXPECT_EQ(screen->counts[0], (std::pair<int, int>{10, 300}));

    // Byte counts are truncated toward zero.
    ProgressEvent progress(ProgressEvent::PROGRESS, false, false, 150.9, 299.99);
    screen->dispatchEvent(progress);
    ASSERT_EQ(screen->counts.size(), 2u);
    EXPECT_EQ(screen->counts[1], (std::pair<int, int>{150, 299}));
    // An event of that type without byte counts is ignored.
    Event plain(ProgressEvent::PROGRESS);
    screen->dispatchEvent(plain);
    EXPECT_EQ(screen->counts.size(), 2u);

    // A frame alone does not hand over for the plain DefaultPreloader.
    stage->frame();
    EXPECT_EQ(unloads, 0);
    Event complete(Event::COMPLETE, false, true);
    // Complete is prevented and dispatches "unload" immediately.
    EXPECT_FALSE(screen->dispatchEvent(complete));
    EXPECT_EQ(unloads, 1);
    // Both subscriptions ended with it.
    screen->dispatchEvent(progress);
    Event again(Event::COMPLETE, false, true);
    // After the first complete the event is no longer prevented, so dispatchEvent returns true.
    EXPECT_TRUE(screen->dispatchEvent(again));
    EXPECT_EQ(screen->counts.size(), 2u);
    EXPECT_EQ(unloads, 1);
    // A second time on the stage is no second start.
    stage->removeChild(screen);
    stage->addChild(screen);
    EXPECT_EQ(screen->inits, 1);
}

TEST_F(OrbBasePreloaderTest, DriverStartsTheProgramInEitherOrder) {
    for (bool loadedFirst : {true, false}) {
        SCOPED_TRACE(loadedFirst ? "loading completes before the first frame" : "hand-over first");
        unloads = 0;
        auto screen = JournalPreloader::make();
        // Listener attached directly because the driver, not show, puts the screen on the stage.
        screen->addEventListener(Event::UNLOAD, [this](Event&) { ++unloads; });
        // Constructing the driver adds the screen to the stage, which runs create.
        stagekit::display::Preloader driver(screen, stage);
        int started = 0;
        driver.onComplete.add([&started] { ++started; });
        EXPECT_TRUE(stage->contains(screen));
        EXPECT_EQ(screen->journal, (std::vector<std::string>{"create"}));
        // Byte counts sent through the driver do not reach update; the journal later holds only
        // "update 1.000000".
        driver.update(40, 80);

        if (loadedFirst) {
            driver.start();
            // The screen prevented the default of complete, so start alone does not finish.
            EXPECT_EQ(started, 0) << "the screen prevented the default: the driver waits";
            frameAt(1);
        } else {
            // The frame hands over and removes the screen, but the program waits for start.
            frameAt(1);
            EXPECT_EQ(started, 0) << "the assets are not loaded yet";
            EXPECT_FALSE(stage->contains(screen));
            driver.start();
        }
        EXPECT_EQ(started, 1);
        EXPECT_EQ(unloads, 1);
        EXPECT_FALSE(stage->contains(screen));
        EXPECT_EQ(screen->journal, (std::vector<std::string>{"create", "update 1.000000", "destroy"}));
        frameAt(2);
        // A second start after completion does not fire onComplete again.
        driver.start();
        EXPECT_EQ(started, 1);
    }
}

// The chain the application start builds: the platform loads an asset
// library and reports to the driver, which shows the screen; the program
// starts after the screen's first frame.
TEST_F(OrbBasePreloaderTest, PlatformLoadingThroughTheDriver) {
    const auto dir = orbtest::scratchDir("orb-preloader");
    std::filesystem::create_directories(dir);
    // A one-asset library manifest whose size of 300 becomes the byte total reported.
    std::ofstream(dir / "default.json") << R"({"assets": [
        {"id": "beep", "path": "beep.ogg", "type": "BINARY", "size": 300,
         "className": "__ASSET__orb_sounds_beep_ogg", "preload": true}]})";
    hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();

    auto screen = JournalPreloader::make();
    std::vector<std::pair<double, double>> progress;
    screen->addEventListener(ProgressEvent::PROGRESS, [&progress](Event& e) {
        auto& p = static_cast<ProgressEvent&>(e);
        progress.emplace_back(p.bytesLoaded, p.bytesTotal);
    });
    stagekit::display::Preloader driver(screen, stage);
    hostkit::utils::Preloader loader;
    // The platform loader's progress and completion are forwarded to the driver.
    loader.onProgress.add([&driver](int loaded, int total) { driver.update(loaded, total); });
    loader.onComplete.add([&driver] { driver.start(); });
    int started = 0;
    driver.onComplete.add([&started] { ++started; });
    loader.addLibraryName("default");
    loader.load();

    // load has already finished by the time it returns.
    EXPECT_TRUE(loader.complete());
    EXPECT_TRUE(loader.errors().empty());
    // A single progress event, 300 of 300, reaches the screen.
    EXPECT_EQ(progress, (std::vector<std::pair<double, double>>{{300, 300}}));
    EXPECT_EQ(stagekit::display::LoaderInfo::application()->bytesLoaded, 300);
    // Loading is complete, but the program starts only after the screen's first frame.
    EXPECT_EQ(started, 0);
    frameAt(16);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(screen->journal, (std::vector<std::string>{"create", "update 1.000000", "destroy"}));

    // The library registration and the files are global state, undone for later tests.
    hostkit::utils::Assets::unloadLibrary("default");
    hostkit::utils::Assets::libraryPaths.clear();
    std::filesystem::remove_all(dir);
}

TEST(OrbBasePreloaderRegistry, BothClassesAreMadeByName) {
    const runtime::Type* base = runtime::Type::byName("orb.system.OrbBasePreloader");
    const runtime::Type* plain = runtime::Type::byName("orb.system._OrbBasePreloader.DefaultPreloader");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(plain, nullptr);
    // The base type is registered as a subtype of DefaultPreloader.
    EXPECT_EQ(base->super(), plain);
    // Made by name with no arguments, the screen still starts out loaded.
    auto made = std::dynamic_pointer_cast<OrbBasePreloader>(base->createInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->_loaded);
}

}  // namespace
