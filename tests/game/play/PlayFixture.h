#pragma once
// A headless game running the play state over the game's real assets, on a
// fake clock, with the score server pointed at a closed port on 127.0.0.1
// (token requests fail at once) unless a test points it elsewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ManifestResources.h"
#include "game/play/PlayState.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/Font.h"
#include "stagekit/utils/Assets.h"
#include "support/net/TestHttpsServer.h"
#include "tests/game/OnlineSettle.h"
#include "tests/orb/input/InputFixture.h"

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        score::OnlineConfig::setScoreHost("127.0.0.1:" +
                                          std::to_string(orbtest::TestHttpsServer::closedPort()));
        game::PlayState::firstPlay = false;
    }
    void TearDown() override {
        stopGame();
        input_test::forgetEngineInputs();
        settleOnlineRequests();
        score::OnlineConfig::reset();
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
        game::PlayState::firstPlay = true;
    }

    // Starts a game whose first state is a play state and runs its first
    // frame, which creates the state. The shared generator gets the seed.
    void startGame(int seed = 1, const char* contextType = "cairo") {
        // The new game registers its own input managers, which its frames
        // then update, as in a program with one game.
        input_test::forgetEngineInputs();
        stage = stagekit::display::Stage::create(nullptr, 1920, 1080);
        stage->setContextType(contextType);
        gameObject = orb::OrbGame::make(
            1920, 1080, [] { return game::PlayState::make(); }, 60, 60, true);
        gameObject->getTimer = [this] { return now; };
        orb::OrbG::random = orb::math::OrbRandom::make(seed);
        stage->addChild(gameObject);
        frame();
        ASSERT_TRUE(play()) << "the first state is not a play state";
    }
    // Ends the game as a state switch ends a state: the state is destroyed
    // with its members (the player gives its inputs back).
    void stopGame() {
        if (orb::OrbG::game) {
            if (auto state = orb::OrbG::get_state()) state->destroy();
        }
        orb::OrbG::game = nullptr;
        gameObject.reset();
        stage.reset();
    }
    // One frame of 17 ms on the clock: one fixed step of 1/60 s, now and then two.
    void frame() {
        now += 17;
        stage->frame();
    }
    // One fixed step of the state chain, as the game's loop runs it.
    void step(double elapsed = 1.0 / 60) { play()->tryUpdate(elapsed); }
    std::shared_ptr<game::PlayState> play() const {
        return std::dynamic_pointer_cast<game::PlayState>(orb::OrbG::get_state());
    }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> gameObject;
    int now = 1000;
};
