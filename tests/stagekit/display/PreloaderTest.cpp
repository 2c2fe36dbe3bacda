/*
 * Checks how a preloader hands control from a loading screen over to the program. Screen wraps a
 * sprite that logs being added, each progress event and each complete event. It prevents the
 * default of complete unless prevent is cleared, and it can dispatch unload on demand. The fixture
 * builds the preloader on that sprite and a stage and counts onComplete calls, so each test reads
 * the start count, whether the sprite is still on the stage, and the screen's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stagekit/display/LoaderInfo.h"
#include "stagekit/display/Preloader.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/ProgressEvent.h"

using namespace stagekit::display;
using stagekit::events::Event;
using stagekit::events::ProgressEvent;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace {

// A loading screen that behaves as the engine's does: it prevents the
// default of "complete", and dispatches "unload" when told to.
struct Screen {
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
    std::vector<std::string> log;
    bool prevent = true;
    Screen() {
        sprite->addEventListener(Event::ADDED_TO_STAGE, Listener([this](Event&) { log.push_back("added"); }));
        sprite->addEventListener(ProgressEvent::PROGRESS, Listener([this](Event& e) {
                                     auto& p = static_cast<ProgressEvent&>(e);
                                     log.push_back("progress " + std::to_string(int(p.bytesLoaded)) + "/" +
                                                   std::to_string(int(p.bytesTotal)));
                                 }));
        sprite->addEventListener(Event::COMPLETE, Listener([this](Event& e) {
                                     log.push_back("complete");
                                     // While complete is prevented the screen stays up, and the
                                     // tests expect the program to start only once the screen then
                                     // sends unload.
                                     if (prevent) e.preventDefault();
                                 }));
    }
    void unload() {
        Event e(Event::UNLOAD);
        sprite->dispatchEvent(e);
    }
};

class PreloaderHandOver : public testing::Test {
protected:
    std::shared_ptr<Stage> stage = Stage::create(nullptr, 100, 100);
    Screen screen;
    int started = 0;
    std::unique_ptr<Preloader> driver;
    void SetUp() override {
        // Constructing the preloader already puts the screen on the stage, as the first test's
        // "added" entry and onStage check show.
        driver = std::make_unique<Preloader>(screen.sprite, stage);
        driver->onComplete.add([this] { ++started; });
    }
    bool onStage() const { return screen.sprite->get_stage() != nullptr; }
};

TEST_F(PreloaderHandOver, ShowsTheScreenAndPassesProgress) {
    EXPECT_TRUE(onStage());
    driver->update(10, 40);
    // update also writes the figures into the application's LoaderInfo, which is reached through a
    // static call and not through the driver.
    EXPECT_EQ(LoaderInfo::application()->bytesLoaded, 10);
    EXPECT_EQ(LoaderInfo::application()->bytesTotal, 40);
    EXPECT_EQ(screen.log, (std::vector<std::string>{"added", "progress 10/40"}));
}

TEST_F(PreloaderHandOver, UnloadAfterAPreventedCompleteStartsTheProgram) {
    driver->start();
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(onStage());
    screen.unload();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(onStage());
}

TEST_F(PreloaderHandOver, AnUnloadBeforeLoadingCompletesIsRemembered) {
    screen.unload();  // the screen handed over on its first frame
    EXPECT_FALSE(onStage());
    EXPECT_EQ(started, 0);  // assets still loading
    driver->start();        // "complete" is prevented, yet no second unload will come
    EXPECT_EQ(started, 1);
    EXPECT_EQ(screen.log.back(), "complete");
    screen.unload();
    // A second unload and start after the program has begun leave the count at one.
    driver->start();
    EXPECT_EQ(started, 1);  // once only
}

TEST_F(PreloaderHandOver, ACompleteNobodyPreventsStartsAtOnce) {
    screen.prevent = false;
    driver->start();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(onStage());
}

TEST(Preloader, WithoutAScreenStartCompletes) {
    Preloader driver(nullptr);
    int started = 0;
    driver.onComplete.add([&] { ++started; });
    // update is accepted with no screen, and start still fires onComplete once.
    driver.update(1, 2);
    driver.start();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(driver.isComplete());
}

}  // namespace
