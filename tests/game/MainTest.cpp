// The main object: the engine's root game object it creates (1920 x 1080,
// first state the play state), the master volume and cursor it sets, the
// itch lookup it starts, and the player's name and id that it keeps whole
// for readers on any thread.
#include "game/Main.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "game/ManifestResources.h"
#include "game/itch/ItchUtilities.h"
#include "game/play/PlayState.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/net/HttpSettings.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Dynamic.h"
#include "runtime/Env.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/Font.h"
#include "stagekit/utils/Assets.h"
#include "support/net/TestHttpsServer.h"
#include "tests/game/OnlineSettle.h"

namespace {

using game::Main;
using runtime::Dynamic;

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root path has no trailing slash, so init adds one and the library "default" is read
        // from ORB_SOURCE_DIR/manifest/default.json by the load on the next line.
        game::ManifestResources::init(Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        // Score requests are sent to a loopback port taken from TestHttpsServer::closedPort(), not
        // to any configured host.
        score::OnlineConfig::setScoreHost("127.0.0.1:" +
                                          std::to_string(orbtest::TestHttpsServer::closedPort()));
        // With the key variable unset, the itch lookup has no key, so a test sees a named player
        // only when it sets the key itself before build.
        runtime::Env::unset(itch::ItchUtilities::apiKeyVariable);
        // Resetting to an empty Player restores the default pair, which ThePlayerPairIsReadWhole
        // shows is "anonymous" with no itch id.
        Main::set_player({});
        // The stage is 854 x 480, smaller than the game's logical 1920 x 1080, so the size check
        // in the first test reads the game's own values rather than the stage's.
        stage = stagekit::display::Stage::create(nullptr, 854, 480);
        stage->setContextType("cairo");
    }
    // The current state is destroyed before the game pointer is cleared, and the document and
    // stage are released before settling requests. Every global touched here is put back, so no
    // test sees another test's player, key, hosts, assets or fonts.
    void TearDown() override {
        if (auto state = orb::OrbG::get_state()) state->destroy();
        orb::OrbG::game = nullptr;
        doc.reset();
        stage.reset();
        settleOnlineRequests();
        runtime::Env::unset(itch::ItchUtilities::apiKeyVariable);
        score::OnlineConfig::reset();
        hostkit::net::HttpSettings::set(hostkit::net::HttpSettings::defaults());
        Main::set_player({});
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
        // The first test sets firstPlay to false, so it is set back to true for the tests that
        // follow.
        game::PlayState::firstPlay = true;
    }
    void build() {
        doc = game::DocumentClass::make(stage->root());
        ASSERT_TRUE(doc->gameObject);
        // Game time is read from the fixture's counter instead of a real clock, so timing is fixed
        // for each frame.
        doc->gameObject->getTimer = [this] { return now; };
    }
    void frame() {
        // Each frame advances the timer by 17 ms, close to one 60 fps tick, before the stage runs
        // it.
        now += 17;
        stage->frame();
    }
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<game::DocumentClass> doc;
    int now = 1000;
};

TEST_F(MainTest, TheGameStartsWithThePlayStateAtItsLogicalSize) {
    game::PlayState::firstPlay = false;
    build();
    EXPECT_EQ(stage->root()->getChildAt(0), doc);
    EXPECT_EQ(doc->getChildAt(0), doc->gameObject);
    EXPECT_EQ(orb::OrbG::width, 1920);
    EXPECT_EQ(orb::OrbG::height, 1080);
    EXPECT_EQ(orb::OrbG::updateFramerate, 60);
    EXPECT_EQ(orb::OrbG::drawFramerate, 60);
    EXPECT_DOUBLE_EQ(orb::OrbG::sound->volume, 0.3);
    EXPECT_TRUE(orb::OrbG::mouse->useSystemCursor);
    // The play state is checked only after one frame has run.
    frame();
    EXPECT_TRUE(std::dynamic_pointer_cast<game::PlayState>(orb::OrbG::get_state()));
    // Without an itch key the player stays anonymous.
    settleOnlineRequests();
    EXPECT_EQ(Main::get_username(), "anonymous");
    EXPECT_EQ(Main::get_itchId(), std::nullopt);
}

TEST_F(MainTest, TheItchLookupNamesThePlayer) {
    // The local server answers the itch endpoint with a display name and id, and the client trusts
    // it through the server's CA file.
    orbtest::TestHttpsServer server;
    server.route("/api/1/jwt/me", orbtest::Route(200, R"({"user":{"display_name":"Velora Fan","id":4242}})"));
    hostkit::net::HttpSettings s = hostkit::net::HttpSettings::defaults();
    s.caFile = server.caFile();
    s.timeoutMs = 2000;
    hostkit::net::HttpSettings::set(s);
    score::OnlineConfig::setItchHost(server.host());
    // The key is set before build because the lookup starts when the game is built.
    runtime::Env::set(itch::ItchUtilities::apiKeyVariable, "test-key");
    build();
    settleOnlineRequests();
    EXPECT_EQ(Main::get_username(), "Velora Fan");
    EXPECT_EQ(Main::get_itchId(), std::optional<int>(4242));
}

// The writer alternates two players whose names differ in length, one long enough to be held on
// the heap. The reader tells them apart by name length (more than 4 characters means the odd
// player, with id 1; otherwise id 2) and counts every pair whose id does not match its name.
TEST_F(MainTest, ThePlayerPairIsReadWhole) {
    EXPECT_EQ(Main::get_player().username, "anonymous");
    EXPECT_FALSE(Main::get_player().itchId);
    std::atomic<bool> stop{false};
    std::thread writer([&stop] {
        for (int i = 0; !stop; ++i)
            Main::set_player(i % 2 ? Main::Player{"odd player name, long enough to need the heap", 1}
                                   : Main::Player{"even", 2});
    });
    int torn = 0;
    for (int i = 0; i < 20000; ++i) {
        const Main::Player p = Main::get_player();
        // Reads taken before the writer's first store still return the reset default and are
        // skipped.
        if (p.username == "anonymous") continue;
        const bool odd = p.username.size() > 4;
        if (p.itchId != std::optional<int>(odd ? 1 : 2)) ++torn;
    }
    stop = true;
    writer.join();
    EXPECT_EQ(torn, 0);
    // Either half can be written alone; the other stays.
    Main::set_player({"A", 5});
    Main::set_username("B");
    EXPECT_EQ(Main::get_player().username, "B");
    EXPECT_EQ(Main::get_player().itchId, std::optional<int>(5));
    Main::set_itchId(std::nullopt);
    EXPECT_EQ(Main::get_username(), "B");
    EXPECT_EQ(Main::get_itchId(), std::nullopt);
}

}  // namespace
