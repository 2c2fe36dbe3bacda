// The application's start: the metadata, the window attribute record (its
// defaults, the configuration record over them and the command line over
// both), and the display root built on a stage once loading has finished.
#include "game/ApplicationMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Main.h"
#include "game/ManifestResources.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/Event.h"
#include "stagekit/text/Font.h"
#include "stagekit/utils/Assets.h"
#include "support/net/TestHttpsServer.h"
#include "tests/game/OnlineSettle.h"

namespace {

using game::ApplicationMain;
using runtime::Dynamic;

// Passes no configuration record unless one is given, so the defaults and then the arguments alone
// shape the result.
Dynamic attributesFor(const std::vector<std::string>& args, const Dynamic& config = nullptr) {
    return ApplicationMain::windowAttributes(config, args);
}

// The pairs are compared as a vector, so the check covers both the values and the order, which
// runs by name.
TEST(ApplicationMain, MetadataInOrder) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"build", "24"},
        {"company", "Tarnwick"},
        {"file", "VeloraRazizur"},
        {"name", "Velora Razizur"},
        {"packageName", "uk.co.tarnwick.velorashooter"},
        {"version", "2.1.0"},
    };
    EXPECT_EQ(ApplicationMain::metadata(), expected);
}

// Comparing the names vector checks both which fields exist and their order, with "context" last
// after the top-level fields.
TEST(ApplicationMain, WindowDefaultsWithoutArguments) {
    Dynamic a = attributesFor({});
    const std::vector<std::string> names = {
        "allowHighDPI", "alwaysOnTop", "borderless", "element",   "frameRate",  "fullscreen",
        "height",       "hidden",      "maximized",  "minimized", "parameters", "resizable",
        "title",        "width",       "x",          "y",         "context"};
    EXPECT_EQ(a.asRecord().names(), names);
    EXPECT_EQ(a["width"].asInt(), 854);
    EXPECT_EQ(a["height"].asInt(), 480);
    EXPECT_EQ(a["frameRate"].asInt(), 60);
    EXPECT_TRUE(a["allowHighDPI"].toBool());
    EXPECT_TRUE(a["resizable"].toBool());
    for (const char* off : {"alwaysOnTop", "borderless", "fullscreen", "hidden", "maximized", "minimized"})
        EXPECT_FALSE(a[off].toBool()) << off;
    // These fields exist in the record but hold null, unlike names that are simply absent.
    for (const char* absent : {"element", "x", "y"}) EXPECT_TRUE(a[absent].isNull()) << absent;
    // The title is the same text as the metadata's "name" entry.
    EXPECT_EQ(a["title"].toString(), "Velora Razizur");
    EXPECT_TRUE(a["parameters"].isRecord());
    EXPECT_TRUE(a["parameters"].asRecord().empty());

    const Dynamic& c = a["context"];
    const std::vector<std::string> contextNames = {"antialiasing", "background", "colorDepth", "depth",
                                                   "hardware",     "stencil",    "type",       "vsync"};
    EXPECT_EQ(c.asRecord().names(), contextNames);
    EXPECT_EQ(c["antialiasing"].asInt(), 0);
    EXPECT_EQ(c["background"].asInt(), 0);
    EXPECT_EQ(c["colorDepth"].asInt(), 32);
    for (const char* on : {"depth", "hardware", "stencil", "vsync"}) EXPECT_TRUE(c[on].toBool()) << on;
    EXPECT_TRUE(c["type"].isNull());
}

TEST(ApplicationMain, CommandLineOverrides) {
    Dynamic a = attributesFor({"--window-width=1280", "--window-height=720", "--window-fullscreen=true"});
    EXPECT_EQ(a["width"].asInt(), 1280);
    EXPECT_EQ(a["height"].asInt(), 720);
    EXPECT_TRUE(a["fullscreen"].toBool());
    // Only lowercase "true" turns a flag on; "TRUE" leaves fullscreen false.
    EXPECT_FALSE(attributesFor({"--window-fullscreen=TRUE"})["fullscreen"].toBool());
    // Single or double quotes around a value are stripped before the number is read.
    EXPECT_EQ(attributesFor({"--window-width='1280'"})["width"].asInt(), 1280);
    EXPECT_EQ(attributesFor({"--window-width=\"1280\""})["width"].asInt(), 1280);
    // Arguments apply in order, so the later width of 800 replaces 1280.
    EXPECT_EQ(attributesFor({"--window-width=1280", "--window-width=800"})["width"].asInt(), 800);
    // Both an empty value and "null" leave the context's background null, not 0.
    EXPECT_TRUE(attributesFor({"--window-background="})["context"]["background"].isNull());
    EXPECT_TRUE(attributesFor({"--window-background=null"})["context"]["background"].isNull());
    EXPECT_EQ(attributesFor({"--window-background=255"})["context"]["background"].asInt(), 255);
    // The title cannot be set from the command line and stays the default.
    EXPECT_EQ(attributesFor({"--window-title=Other"})["title"].toString(), "Velora Razizur");
    // A width that is not a number becomes null rather than keeping 854.
    EXPECT_TRUE(attributesFor({"--window-width=wide"})["width"].isNull());

    // Only "name=value" arguments with a non-empty name become parameters, so "=5" and "plain" are
    // dropped; the value stays text and the window fields are untouched.
    Dynamic p = attributesFor({"level=3", "=5", "plain"});
    EXPECT_EQ(p["parameters"].asRecord().names(), std::vector<std::string>{"level"});
    EXPECT_EQ(p["parameters"]["level"].toString(), "3");
    EXPECT_EQ(p["width"].asInt(), 854);
}

TEST(ApplicationMain, ConfigurationComesFirstAndTheCommandLineWins) {
    // "vsync" is given flat here but lands in the context record, while "width" lands at the top
    // level.
    Dynamic config = Dynamic::record({{"vsync", false}, {"width", 1000}, {"nothing", 1}});
    Dynamic a = attributesFor({}, config);
    EXPECT_FALSE(a["context"]["vsync"].toBool());
    EXPECT_EQ(a["width"].asInt(), 1000);
    // Names the window does not know are dropped at both levels.
    EXPECT_FALSE(a.asRecord().has("nothing"));
    EXPECT_FALSE(a["context"].asRecord().has("nothing"));

    // The command line is applied after the configuration, so true and 640 win over false and
    // 1000.
    Dynamic b = attributesFor({"--window-vsync=true", "--window-width=640"}, config);
    EXPECT_TRUE(b["context"]["vsync"].toBool());
    EXPECT_EQ(b["width"].asInt(), 640);

    // A whole context record replaces the defaults; later context fields go into it.
    Dynamic c = attributesFor(
        {}, Dynamic::record({{"context", Dynamic::record({{"type", "opengl"}})}, {"stencil", false}}));
    // Only "type" remains, so none of the default context fields survive a whole context record.
    EXPECT_EQ(c["context"].asRecord().names(), (std::vector<std::string>{"type"}));
    EXPECT_EQ(c["context"]["type"].toString(), "opengl");
}

// A stage with the game's assets, and the engine cleaned up after each test.
class DisplayRoot : public ::testing::Test {
protected:
    // Resources must be rooted at the source tree before the "default" library loads; the score
    // host points at the loopback address on a port from TestHttpsServer::closedPort.
    void SetUp() override {
        game::ManifestResources::init(Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        score::OnlineConfig::setScoreHost("127.0.0.1:" +
                                          std::to_string(orbtest::TestHttpsServer::closedPort()));
        stage = stagekit::display::Stage::create(nullptr, 854, 480);
        stage->setContextType("cairo");
    }
    // Resets the global state that ApplicationMain::start leaves behind: the game state and game,
    // the stage, pending online requests, caches, libraries and fonts. Later tests, and the second
    // SetUp in TheStagesFirstContainerIsUsed, then start clean.
    void TearDown() override {
        if (auto state = orb::OrbG::get_state()) state->destroy();
        orb::OrbG::game = nullptr;
        stage.reset();
        settleOnlineRequests();
        score::OnlineConfig::reset();
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
    }
    // Gives nullptr when c is not a container, has no children, or its first child is not a
    // DocumentClass.
    std::shared_ptr<game::DocumentClass> documentIn(
        const std::shared_ptr<stagekit::display::DisplayObject>& c) {
        auto container = std::dynamic_pointer_cast<stagekit::display::DisplayObjectContainer>(c);
        if (!container || container->get_numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<game::DocumentClass>(container->getChildAt(0));
    }
    std::shared_ptr<stagekit::display::Stage> stage;
};

TEST_F(DisplayRoot, WithoutAChildANewContainerTakesTheDocument) {
    int resizes = 0;
    stage->addEventListener("resize", [&resizes](stagekit::events::Event&) { ++resizes; });
    // With the stage's own root removed, the stage has no container for start to use.
    stage->removeChild(stage->root());
    ASSERT_EQ(stage->get_numChildren(), 0);
    ApplicationMain::start(stage);
    ASSERT_EQ(stage->get_numChildren(), 1);
    // A new MovieClip was added for the document, distinct from the removed root.
    auto clip = std::dynamic_pointer_cast<stagekit::display::MovieClip>(stage->getChildAt(0));
    ASSERT_TRUE(clip);
    auto doc = documentIn(clip);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->gameObject);
    // The document keeps its gameObject as its first child.
    EXPECT_EQ(doc->getChildAt(0), doc->gameObject);
    // Starting dispatches at least one resize event on the stage.
    EXPECT_GE(resizes, 1);
    EXPECT_NE(clip, stage->root());
}

TEST_F(DisplayRoot, TheStagesFirstContainerIsUsed) {
    // The stage's own root content clip comes first.
    ApplicationMain::start(stage);
    // No child is added because the document goes into the existing root clip.
    EXPECT_EQ(stage->get_numChildren(), 1);
    EXPECT_TRUE(documentIn(stage->root()));

    // A first child that is no container is passed over for a new one.
    TearDown();
    // Calling TearDown then SetUp gives a fresh stage inside one test.
    SetUp();
    stage->removeChild(stage->root());
    // A Shape is the stage's only child, so start cannot put the document in it.
    stage->addChild(std::make_shared<stagekit::display::Shape>());
    ApplicationMain::start(stage);
    // The new container is appended after the Shape, at index 1, giving two children.
    ASSERT_EQ(stage->get_numChildren(), 2);
    EXPECT_TRUE(documentIn(stage->getChildAt(1)));
}

}  // namespace
