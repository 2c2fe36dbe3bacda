#pragma once
// A headless 1920 x 1080 game over the game's real assets whose first state is
// a plain host state; a test opens a menu over it and drives the steps itself
// (ticks, the input managers, the state chain) or by whole frames of the loop,
// with keys, mouse and touches dispatched on the stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ManifestResources.h"
#include "game/play/PlayState.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/text/Font.h"
#include "stagekit/utils/Assets.h"
#include "support/net/TestHttpsServer.h"
#include "tests/game/OnlineSettle.h"
#include "tests/orb/input/InputFixture.h"

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        input_test::forgetEngineInputs();
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        score::OnlineConfig::setScoreHost("127.0.0.1:" +
                                          std::to_string(orbtest::TestHttpsServer::closedPort()));
        stage = stagekit::display::Stage::create(nullptr, 1920, 1080);
        stage->setContextType(contextType());
        gameObject = orb::OrbGame::make(
            1920, 1080, [] { return orb::OrbState::make(); }, 60, 60, true);
        gameObject->getTimer = [this] { return now; };
        stage->addChild(gameObject);
        frame();
        host = orb::OrbG::get_state();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        input_test::forgetEngineInputs();
        orb::OrbG::game = nullptr;
        gameObject.reset();
        stage.reset();
        host.reset();
        settleOnlineRequests();
        score::OnlineConfig::reset();
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
        game::PlayState::firstPlay = true;
    }
    virtual const char* contextType() const { return "cairo"; }

    // Opens the substate over the host; the next step completes the request.
    void open(const std::shared_ptr<orb::OrbSubState>& menu) {
        host->openSubState(menu);
        step();
    }
    // One fixed step of 1/60 s in a frame of its own: the ticks move on, the
    // input managers and then the state chain are updated.
    void step(double elapsed = 1.0 / 60) {
        gameObject->ticks += 17;
        gameObject->updateInput();
        if (auto s = orb::OrbG::get_state()) s->tryUpdate(elapsed);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // A whole frame of the game's loop (17 ms on the clock).
    void frame() {
        now += 17;
        stage->frame();
    }

    // With the character a real keyboard sends along (a letter in lower case).
    void key(bool down, int code) {
        const int charCode = code >= 'A' && code <= 'Z' ? code + 32 : code == ' ' ? ' ' : 0;
        stage->dispatchKey(down, code, charCode);
    }
    void mouseMove(double x, double y) { stage->dispatchMouseMove(x, y); }
    void mouseDown(double x, double y) { stage->dispatchMouseDown(x, y); }
    void mouseUp(double x, double y) { stage->dispatchMouseUp(x, y); }
    void touchBegin(int id, double x, double y) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, id, x, y, false, 0.5);
    }
    void touchEnd(int id, double x, double y) {
        stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_END, id, x, y, false, 0);
    }
    // A press and release of the left button at one place, a step each.
    void click(double x, double y) {
        mouseMove(x, y);
        mouseDown(x, y);
        step();
        mouseUp(x, y);
        step();
    }
    void tap(double x, double y, int id = 1) {
        touchBegin(id, x, y);
        step();
        touchEnd(id, x, y);
        step();
    }
    // A press and release of a key, a step each.
    void press(int code) {
        key(true, code);
        step();
        key(false, code);
        step();
    }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> gameObject;
    std::shared_ptr<orb::OrbState> host;
    int now = 1000;
};
