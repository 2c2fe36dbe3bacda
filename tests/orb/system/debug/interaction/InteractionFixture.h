#pragma once
// A headless stage with a game on it (so the engine's mouse, camera and
// signals exist), the debugger's container with a tooltip layer, and a
// "Tools" window over it, with the overlay shown. Helpers click through the
// stage's hit testing and press keys.
#include <gtest/gtest.h>

#include <memory>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/interaction/tools/Tool.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"

namespace interaction_test {

using orb::system::debug::interaction::Interaction;
using orb::system::debug::interaction::tools::Tool;

inline void forgetEngineInputs() {
    if (orb::OrbG::inputs) orb::OrbG::inputs->list.clear();
    orb::OrbG::keys = nullptr;
    orb::OrbG::mouse = nullptr;
    orb::OrbG::touches = nullptr;
    orb::OrbG::swipes.clear();
}

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        forgetEngineInputs();
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        stage->setContextType(contextType());
        game = orb::OrbGame::make(640, 360, nullptr, 60, 60, true);
        stage->addChild(game);
        ASSERT_NE(orb::OrbG::mouse, nullptr);
        debugger = orb::system::debug::OrbDebugger::make();
        stage->addChild(debugger);
        tooltips = std::make_shared<stagekit::display::Sprite>();
        orb::system::debug::Tooltip::_container = tooltips;
        orb::OrbG::debugger->visible = true;
        window = Interaction::make(debugger);
        debugger->addChild(window);
        debugger->addChild(tooltips);
        ASSERT_TRUE(window->get_visible());
    }

    void TearDown() override {
        if (window && !destroyed) window->destroy();
        window.reset();
        orb::system::debug::Tooltip::_container = nullptr;
        orb::system::debug::Tooltip::_tooltips.clear();
        if (orb::OrbG::debugger) orb::OrbG::debugger->visible = false;
        forgetEngineInputs();
        orb::OrbG::game = nullptr;
        game.reset();
        stage.reset();
    }

    // "opengl": the engine draws tiles; "cairo": it blits into the camera.
    virtual const char* contextType() const { return "opengl"; }

    std::shared_ptr<Tool> tool(int index) const { return window->_tools.at(static_cast<std::size_t>(index)); }

    // A press and a release at the centre of the tool's button.
    void clickButton(const std::shared_ptr<Tool>& t) {
        ASSERT_TRUE(t->button);
        const auto at = t->button->localToGlobal({5, 5});
        stage->dispatchMouseMove(at.x, at.y);
        stage->dispatchMouseDown(at.x, at.y);
        stage->dispatchMouseUp(at.x, at.y);
    }
    void press(int keyCode) { stage->dispatchKey(true, keyCode); }
    void release(int keyCode) { stage->dispatchKey(false, keyCode); }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
    std::shared_ptr<orb::system::debug::OrbDebugger> debugger;
    std::shared_ptr<stagekit::display::Sprite> tooltips;
    std::shared_ptr<Interaction> window;
    bool destroyed = false;
};

// The same on a stage without GL, where the engine renders by blitting and
// the window and its tools draw their marks into the camera.
class BlitInteractionTest : public InteractionTest {
protected:
    const char* contextType() const override { return "cairo"; }
};

}  // namespace interaction_test
