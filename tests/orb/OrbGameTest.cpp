/*
 * Runs an OrbGame on a headless 1280 x 720 stage, with a clock the test moves, and checks the
 * order and count of its signals, state callbacks, input and plugin calls by reading a shared
 * journal. JournalState, JournalPlugin and JournalInput each append a name to that journal from
 * every callback, and the fixture can also subscribe recorders to the hub's signals.
 * OrbGame::getTimer is replaced, so frame(ms) sets exactly how many milliseconds each stage frame
 * measures. Many checks use the hub (OrbG), which is global, so TearDown must detach listeners,
 * inputs and the game before the next test builds its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/math/OrbRandom.h"
#include "orb/math/OrbRect.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/VCRFrontEnd.h"
#include "runtime/Construct.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Stage.h"
#include "stagekit/utils/Assets.h"
#include "tests/orb/CameraTargets.h"

using orb::OrbG;
using orb::OrbGame;
using orb::OrbState;

namespace {

// Every recorder appends here in call order; SetUp clears it, and tests clear it again right
// before the frame whose sequence they compare exactly.
std::vector<std::string> journal;

// Records each lifecycle call under its name. update, draw and destroy still call the base, so the
// state's own behaviour is kept. switchTo returns allowSwitch, which lets a test make the state
// refuse to be left.
struct JournalState : OrbState {
    ORB_CLASS(JournalState, OrbState)
    void create() override { journal.push_back(name + ".create"); }
    void update(double elapsed) override {
        journal.push_back(name + ".update");
        lastElapsed = elapsed;
        OrbState::update(elapsed);
    }
    void draw() override {
        journal.push_back(name + ".draw");
        OrbState::draw();
    }
    void onResize(int w, int h) override {
        journal.push_back(name + ".resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    void onFocus() override { journal.push_back(name + ".focus"); }
    void onFocusLost() override { journal.push_back(name + ".focusLost"); }
    bool switchTo(const std::shared_ptr<OrbState>&) override { return allowSwitch; }
    void destroy() override {
        journal.push_back(name + ".destroy");
        OrbState::destroy();
    }
    std::string name = "s";
    // Stays -1 until the first update, so a test can tell whether any update has passed an elapsed
    // time.
    double lastElapsed = -1;
    bool allowSwitch = true;
};

// The name set here is the prefix of every journal entry the state writes, as in "b.create".
std::shared_ptr<JournalState> makeState(const std::string& name) {
    auto s = JournalState::make();
    s->name = name;
    return s;
}

// JournalPlugin records update and draw, so PhasesOfAStepAndADraw can see where plugins run within
// a step and a draw, and that an inactive plugin is still drawn.
struct JournalPlugin : orb::OrbBasic {
    ORB_CLASS(JournalPlugin, orb::OrbBasic)
    void update(double) override { journal.push_back("plugin.update"); }
    void draw() override { journal.push_back("plugin.draw"); }
};

// JournalInput records its calls only once a test adds it to OrbG::inputs; in
// StepCountsForFrameTimes none is added, so its count there is always 0.
struct JournalInput : orb::input::IOrbInputManager {
    void reset() override { journal.push_back("input.reset"); }
    void update() override { journal.push_back("input.update"); }
    void onFocus() override { journal.push_back("input.focus"); }
    void onFocusLost() override { journal.push_back("input.focusLost"); }
    void destroy() override {}
};

// A headless stage, a game on it and a clock the test moves.
class OrbGameTest : public ::testing::Test {
protected:
    // contextType is read here, after construction, so OrbGameTileTest's constructor can change it
    // to "opengl" in time.
    void SetUp() override {
        journal.clear();
        stage = stagekit::display::Stage::create(nullptr, 1280, 720);
        stage->setContextType(contextType);
    }

    // Listeners come off first, so nothing writes to the journal while the game goes away. The
    // input is removed because OrbG::inputs is global and would otherwise still hold it in the
    // next test.
    void TearDown() override {
        unlisten();
        if (input) OrbG::inputs->remove(input);
        OrbG::game = nullptr;
        game.reset();
        stage.reset();
    }

    // Builds the game (and puts it on the stage unless told otherwise).
    void start(int update = 60, int draw = 60, bool addToStage = true, int w = 1920, int h = 1080) {
        // The factory numbers states from made, so the first state is s0 and the one a game reset
        // creates is s1. It also keeps each one in states, so tests can reach them.
        game = OrbGame::make(
            w, h,
            [this] {
                auto s = makeState("s" + std::to_string(made++));
                states.push_back(s);
                return std::static_pointer_cast<OrbState>(s);
            },
            update, draw, true);
        // The clock now reads only from now, so time moves only when frame() advances it.
        game->getTimer = [this] { return now; };
        // StartUpOrderOfSignals shows that by the time start returns, the reset, switch and create
        // signals and the resize to the stage's 1280x720 have all fired. Passing false leaves the
        // game off the stage, so no frame ever reaches it.
        if (addToStage) stage->addChild(game);
    }

    // One stage frame after ms milliseconds.
    void frame(int ms) {
        // The clock is advanced before the stage frame, so the game measures exactly ms since the
        // frame before.
        now += ms;
        stage->frame();
    }

    int countOf(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal) n += e == entry;
        return n;
    }

    // Subscribes one recorder to each zero-argument signal, plus preStateCreate and gameResized.
    // The listener objects are kept, so unlisten can remove the very same ones. Most tests call
    // this after start, so start-up entries are not recorded.
    void listenAll() {
        auto& s = *OrbG::signals;
        auto rec = [this](std::shared_ptr<orb::util::OrbSignal0> sig, std::string name) {
            orb::util::OrbSignal0::Listener l([name] { journal.push_back(name); });
            sig->add(l);
            added0.push_back({sig, l});
        };
        rec(s.preStateSwitch, "preStateSwitch");
        rec(s.postStateSwitch, "postStateSwitch");
        rec(s.preGameReset, "preGameReset");
        rec(s.postGameReset, "postGameReset");
        rec(s.preGameStart, "preGameStart");
        rec(s.postGameStart, "postGameStart");
        rec(s.preUpdate, "preUpdate");
        rec(s.postUpdate, "postUpdate");
        rec(s.preDraw, "preDraw");
        rec(s.postDraw, "postDraw");
        rec(s.focusGained, "focusGained");
        rec(s.focusLost, "focusLost");
        // The cast assumes every created state is a JournalState; every state in these tests is
        // one.
        preCreate = [](std::shared_ptr<OrbState> st) {
            journal.push_back("preStateCreate " + std::static_pointer_cast<JournalState>(st)->name);
        };
        s.preStateCreate->add(preCreate);
        resized = [](int w, int h) {
            journal.push_back("gameResized " + std::to_string(w) + "x" + std::to_string(h));
        };
        s.gameResized->add(resized);
    }

    void unlisten() {
        for (auto& [sig, l] : added0) sig->remove(l);
        added0.clear();
        OrbG::signals->preStateCreate->remove(preCreate);
        OrbG::signals->gameResized->remove(resized);
    }

    std::string contextType = "cairo";
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<OrbGame> game;
    std::vector<std::shared_ptr<JournalState>> states;
    std::shared_ptr<JournalInput> input;
    int made = 0;
    // The game's ticks count from this start: in FocusLostWithAutoPause, 1017 plus five 100 ms
    // frames is 1517, which gives 517 ticks.
    int now = 1000;
    std::vector<std::pair<std::shared_ptr<orb::util::OrbSignal0>, orb::util::OrbSignal0::Listener>> added0;
    orb::util::OrbSignal1<std::shared_ptr<OrbState>>::Listener preCreate;
    orb::util::OrbSignal2<int, int>::Listener resized;
};

// Same fixture on an "opengl" context, under which the game renders with tiles instead of
// blitting.
class OrbGameTileTest : public OrbGameTest {
protected:
    OrbGameTileTest() { contextType = "opengl"; }
};

}  // namespace

TEST_F(OrbGameTest, StartUpOrderOfSignals) {
    listenAll();
    start();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"preGameReset", "postGameReset", "preStateSwitch", "preGameStart",
                                        "preStateCreate s0", "s0.create", "postGameStart", "postStateSwitch",
                                        "s0.resize 1280x720", "gameResized 1280x720"}));
    EXPECT_EQ(OrbG::get_state(), states[0]);
    EXPECT_EQ(stage->get_frameRate(), 60);
}

// The step caps follow the checks in StepAndCapFromTheFramerates. At 60/60 the step is 16.67 ms
// and the cap is 32.33 ms: 16 ms leaves 16, short of a step; 16 more makes 32, so one step runs
// with 15.33 left; 1000 ms is capped to 32.33, so one step runs. At 60/30 the cap is 65.67 ms:
// 34.67 runs 2 steps, and 100.67 is capped to 65.67, so 3 steps run. At 30/60 the step and the cap
// are both 33.33 ms.
TEST_F(OrbGameTest, StepCountsForFrameTimes) {
    struct Case {
        int update, draw;
        std::vector<int> frames;
        std::vector<int> steps;
    } cases[] = {
        // The first frame runs one step: the accumulator starts at one step.
        {60, 60, {0, 16, 16, 16, 100, 1000}, {1, 0, 1, 1, 1, 1}},
        // 60 updates at 30 draws: the cap allows 3 steps.
        {60, 30, {0, 34, 100}, {1, 2, 3}},
        // 30 updates at 60 draws: the cap is one step.
        {30, 60, {0, 100, 20, 20}, {1, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        journal.clear();
        start(c.update, c.draw);
        std::vector<int> steps;
        for (int ms : c.frames) {
            journal.clear();
            frame(ms);
            // No JournalInput is added here, so this counts the current state's updates in the
            // frame.
            steps.push_back(countOf("input.update") + countOf(states.back()->name + ".update"));
            EXPECT_EQ(countOf(states.back()->name + ".draw"), 1);
        }
        EXPECT_EQ(steps, c.steps) << c.update << "/" << c.draw;
        // A fresh game and stage per case, so each case starts from a full-step accumulator and
        // its own framerates.
        OrbG::game = nullptr;
        game.reset();
        stage = stagekit::display::Stage::create(nullptr, 1280, 720);
        stage->setContextType(contextType);
    }
}

// The first frame's 16.67 + 16 is capped to 32.33, which leaves 15.67. After the 24th step only
// 0.33 ms is left, and 0.33 + 16 = 16.33 is short of a step.
TEST_F(OrbGameTest, SixteenMillisecondFramesOweLessEachTime) {
    // At 60/60 each 16 ms frame runs one step and leaves 2/3 ms less owed
    // time, until the 25th owes less than a step: it runs none but draws.
    start();
    for (int i = 1; i <= 25; ++i) {
        journal.clear();
        frame(16);
        EXPECT_EQ(countOf("s0.update"), i < 25 ? 1 : 0) << "frame " << i;
        EXPECT_EQ(countOf("s0.draw"), 1) << "frame " << i;
    }
}

// The game stays off the stage so no frame changes the accumulator being checked. The cap works
// out as the larger of one step and two draw periods less 1 ms.
TEST_F(OrbGameTest, StepAndCapFromTheFramerates) {
    start(60, 60, false);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 60);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 60 - 1);
    EXPECT_DOUBLE_EQ(game->_accumulator, game->_stepMS);
    OrbG::set_updateFramerate(30);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 1000.0 / 30);
    OrbG::set_drawFramerate(60);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 1000.0 / 30);
    OrbG::set_updateFramerate(60);
    OrbG::set_drawFramerate(30);
    EXPECT_DOUBLE_EQ(game->_maxAccumulation, 2000.0 / 30 - 1);
    // A negative draw framerate is returned but not stored. A negative update framerate is stored,
    // yet the step stays at 1000/30.
    EXPECT_EQ(OrbG::set_drawFramerate(-30), -30);
    EXPECT_EQ(OrbG::drawFramerate, 30);
    EXPECT_EQ(OrbG::set_updateFramerate(-30), -30);
    EXPECT_EQ(OrbG::updateFramerate, -30);
    EXPECT_DOUBLE_EQ(game->_stepMS, 1000.0 / 30);
}

// With a fixed timestep, elapsed is one step times timeScale, whatever the frame measured. With a
// variable timestep it is the measured time times timeScale, and 250 ms is counted as 100 ms.
TEST_F(OrbGameTest, ElapsedFixedAndVariable) {
    start();
    frame(16);
    EXPECT_DOUBLE_EQ(OrbG::elapsed, 1.0 / 60);
    EXPECT_DOUBLE_EQ(states[0]->lastElapsed, 1.0 / 60);
    OrbG::timeScale = 0.5;
    frame(100);
    EXPECT_DOUBLE_EQ(OrbG::elapsed, 0.5 / 60);

    OrbG::fixedTimestep = false;
    OrbG::timeScale = 2;
    frame(20);
    EXPECT_DOUBLE_EQ(OrbG::elapsed, 0.02 * 2);
    frame(250);
    EXPECT_DOUBLE_EQ(OrbG::elapsed, 0.1 * 2);
}

// Every update-phase call, input first, then plugins, then the state, sits between preUpdate and
// postUpdate; draws sit between preDraw and postDraw.
TEST_F(OrbGameTest, PhasesOfAStepAndADraw) {
    start();
    input = std::make_shared<JournalInput>();
    OrbG::inputs->add(input);
    auto plugin = JournalPlugin::make();
    OrbG::plugins->add(plugin);
    listenAll();
    journal.clear();
    frame(17);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"preUpdate", "input.update", "plugin.update", "s0.update",
                                        "postUpdate", "preDraw", "plugin.draw", "s0.draw", "postDraw"}));
    plugin->set_active(false);
    journal.clear();
    frame(17);
    EXPECT_EQ(countOf("plugin.update"), 0);
    EXPECT_EQ(countOf("plugin.draw"), 1);
    plugin->set_exists(false);
}

// A switch request waits for the next step. Its leaving, creating and signals all come before that
// step's update, and the new state is the one updated and drawn.
TEST_F(OrbGameTest, DeferredStateSwitch) {
    start();
    listenAll();
    auto a = makeState("a"), b = makeState("b");
    OrbG::switchState(a);
    OrbG::switchState(b);  // the second request wins
    EXPECT_EQ(OrbG::get_state(), states[0]);
    journal.clear();
    frame(17);
    EXPECT_EQ(journal, (std::vector<std::string>{"preStateSwitch", "s0.destroy", "preStateCreate b",
                                                 "b.create", "postStateSwitch", "preUpdate", "b.update",
                                                 "postUpdate", "preDraw", "b.draw", "postDraw"}));
    EXPECT_EQ(countOf("a.create"), 0);
    // A state may refuse to be left.
    b->allowSwitch = false;
    OrbG::switchState(a);
    frame(17);
    EXPECT_EQ(OrbG::get_state(), b);
}

// After a switch the old camera no longer exists and a single new one replaces it.
TEST_F(OrbGameTest, SwitchResetsCamerasAndSweepsTheCache) {
    start();
    auto first = OrbG::camera;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, 0);
    EXPECT_EQ(OrbG::cameras->list.size(), 1u);
    EXPECT_EQ(first->width, 1920);
    OrbG::switchState(makeState("n"));
    frame(17);
    EXPECT_NE(OrbG::camera, first);
    EXPECT_FALSE(first->exists);
    EXPECT_EQ(OrbG::cameras->list.size(), 1u);
    // The camera's node sits below the game's input container.
    EXPECT_EQ(game->getChildIndex(OrbG::camera->flashSprite) + 1, game->getChildIndex(game->_inputContainer));
}

// resetGame is only flagged. The next frame runs the whole start-up sequence before its step: the
// old state is destroyed, s1 is created, and the flag is cleared.
TEST_F(OrbGameTest, GameResetAtTheNextStep) {
    start();
    listenAll();
    const int seed = OrbG::random->initialSeed;
    OrbG::resetGame();
    journal.clear();
    frame(17);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "preGameReset", "postGameReset", "preStateSwitch", "s0.destroy", "preGameStart",
                           "preStateCreate s1", "s1.create", "postGameStart", "postStateSwitch", "preUpdate",
                           "s1.update", "postUpdate", "preDraw", "s1.draw", "postDraw"}));
    EXPECT_FALSE(game->_resetGame);
    EXPECT_NE(OrbG::random->initialSeed, seed);  // re-seeded (equal by chance once in 2^31)
}

// Losing focus drops the stage to 10 frames per second and stops steps and draws, but ticks keep
// following the clock.
TEST_F(OrbGameTest, FocusLostWithAutoPause) {
    start();
    input = std::make_shared<JournalInput>();
    OrbG::inputs->add(input);
    listenAll();
    frame(17);
    journal.clear();
    stage->setWindowFocus(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"focusLost", "s0.focusLost", "input.focusLost"}));
    EXPECT_EQ(stage->get_frameRate(), 10);
    journal.clear();
    for (int i = 0; i < 5; ++i) frame(100);
    EXPECT_TRUE(journal.empty());  // no step, no draw
    EXPECT_EQ(game->ticks, 517);
    stage->setWindowFocus(true);
    EXPECT_EQ(stage->get_frameRate(), 60);
    journal.clear();
    // The 100 ms exceeds the 32.33 ms cap at 60/60, so only one step runs, while _elapsedMS still
    // holds the raw 100.
    frame(100);  // measures 100 ms since the last paused frame, capped to one step
    EXPECT_EQ(countOf("s0.update"), 1);
    EXPECT_DOUBLE_EQ(game->_elapsedMS, 100);
}

TEST_F(OrbGameTest, FocusLostWithoutAutoPauseKeepsRunning) {
    start();
    OrbG::autoPause = false;
    stage->setWindowFocus(false);
    EXPECT_EQ(stage->get_frameRate(), 60);
    journal.clear();
    frame(17);
    EXPECT_EQ(countOf("s0.update"), 1);
    EXPECT_EQ(countOf("s0.draw"), 1);
}

// While paused, frames neither step nor draw; a step request allows one step and is then cleared.
TEST_F(OrbGameTest, VcrPause) {
    start();
    OrbG::vcr->paused = true;
    journal.clear();
    frame(17);
    EXPECT_TRUE(journal.empty());
    OrbG::vcr->stepRequested = true;
    frame(17);
    EXPECT_EQ(countOf("s0.update"), 1);
    EXPECT_FALSE(OrbG::vcr->stepRequested);
    // A pending switch still runs its frame.
    OrbG::switchState(makeState("x"));
    journal.clear();
    frame(17);
    EXPECT_EQ(countOf("x.create"), 1);
    OrbG::vcr->paused = false;
}

// An inactive state gets no update, and the pending switch waits too; only the draw happens. Once
// it is active again the switch goes through even while it is invisible. An invisible current
// state skips the whole draw phase, signals included, but still updates.
TEST_F(OrbGameTest, InactiveStateBlocksStepsAndSwitches) {
    start();
    listenAll();
    states[0]->set_active(false);
    OrbG::switchState(makeState("w"));
    journal.clear();
    frame(17);
    EXPECT_EQ(journal, (std::vector<std::string>{"preDraw", "s0.draw", "postDraw"}));
    states[0]->set_active(true);
    states[0]->set_visible(false);
    journal.clear();
    frame(17);
    EXPECT_EQ(countOf("w.create"), 1);
    // The new state is visible; the old one was destroyed.
    auto w = std::static_pointer_cast<JournalState>(OrbG::get_state());
    w->set_visible(false);
    journal.clear();
    frame(17);
    EXPECT_EQ(countOf("preDraw"), 0);
    EXPECT_EQ(countOf("w.update"), 1);
}

// An opened substate takes effect after the current step. From then on it stops the parent's
// updates unless persistentUpdate is set, while the parent is still drawn. Closing it clears
// subState and marks the substate as no longer existing.
TEST_F(OrbGameTest, SubStatesThroughTheLoop) {
    start();
    auto s0 = states[0];
    auto menu = orb::OrbSubState::make(0x80000000);
    s0->openSubState(menu);
    journal.clear();
    frame(17);
    // Opened in this step: the state was updated before the request applied.
    EXPECT_EQ(countOf("s0.update"), 1);
    EXPECT_EQ(s0->subState, menu);
    journal.clear();
    frame(17);
    EXPECT_EQ(countOf("s0.update"), 0);  // persistentUpdate off
    EXPECT_EQ(countOf("s0.draw"), 1);    // drawn under it
    s0->persistentUpdate = true;
    frame(17);
    EXPECT_EQ(countOf("s0.update"), 1);
    menu->close();
    frame(17);
    EXPECT_EQ(s0->subState, nullptr);
    EXPECT_FALSE(menu->exists);
}

// 1920x1080 into 1280x1024 scales by 1280/1920 = 0.667, which gives a height of 720. That is
// centred with (1024 - 720) / 2 = 152 at the top and nothing at the side.
TEST_F(OrbGameTest, ResizeGoesThroughScaleModeStateCamerasAndSignal) {
    start();
    listenAll();
    journal.clear();
    stage->resize(1280, 1024);
    EXPECT_EQ(journal, (std::vector<std::string>{"s0.resize 1280x1024", "gameResized 1280x1024"}));
    EXPECT_EQ(game->get_x(), 0);
    EXPECT_EQ(game->get_y(), 152);
    EXPECT_DOUBLE_EQ(OrbG::camera->totalScaleX, 1280.0 / 1920);
}

// A width of -800 becomes 800. The world bounds extend 10 on every side, so x is -10 and the size
// is 820 x 620. A "cairo" context gives blit rendering with pixel-perfect positions.
TEST_F(OrbGameTest, InitSizesAndWorldBounds) {
    start(60, 60, true, -800, 600);
    EXPECT_EQ(OrbG::width, 800);
    EXPECT_EQ(OrbG::initialWidth, 800);
    EXPECT_EQ(OrbG::worldBounds->x, -10);
    EXPECT_EQ(OrbG::worldBounds->width, 820);
    EXPECT_EQ(OrbG::worldBounds->height, 620);
    EXPECT_EQ(OrbG::worldDivisions, 6);
    EXPECT_TRUE(OrbG::renderBlit);
    EXPECT_FALSE(OrbG::renderTile);
    EXPECT_TRUE(orb::OrbObject::defaultPixelPerfectPosition);
    OrbG::game = nullptr;
    stage->removeChild(game);
    // Width 0 takes the stage's size.
    game = OrbGame::make(0, 0);
    EXPECT_EQ(OrbG::width, 1280);
    EXPECT_EQ(OrbG::height, 720);
}

// The background is drawn as a vector fill on the camera's canvas, not as pixels, so its size is
// read from the bounds of the graphics.
TEST_F(OrbGameTileTest, OpenGLContextDrawsTilesAndFillsTheBackground) {
    start();
    EXPECT_TRUE(OrbG::renderTile);
    EXPECT_FALSE(orb::OrbObject::defaultPixelPerfectPosition);
    OrbG::camera->bgColor = static_cast<int>(0x80112233u);
    frame(17);
    const auto& cmds = OrbG::camera->canvas()->get_graphics()->commands();
    ASSERT_FALSE(cmds.empty());
    // One solid fill of the view grown by a pixel on each side, at alpha 128/255.
    const auto& g = *OrbG::camera->canvas()->get_graphics();
    stagekit::geom::Rectangle bounds;
    ASSERT_TRUE(g.getBounds(bounds));
    EXPECT_DOUBLE_EQ(bounds.x, -1);
    EXPECT_DOUBLE_EQ(bounds.width, 1922);
    EXPECT_DOUBLE_EQ(bounds.height, 1082);
}

// Under the blit method a frame brings the pixel surfaces of every camera it
// draws to the camera's size before the background is laid; a hidden camera
// is not drawn and keeps its surfaces until it is shown again.
TEST_F(OrbGameTest, AFrameBringsTheBuffersOfTheCamerasItDrawsToTheirSize) {
    // Changing the size only records it; the buffer is rebuilt at the next frame that draws the
    // camera, and the screen is then given the new buffer.
    start();
    auto c = OrbG::camera;
    ASSERT_EQ(c->buffer()->get_width(), 1920);
    c->bgColor = static_cast<int>(0xFF336699u);
    c->set_width(800);
    c->set_height(600);
    EXPECT_EQ(c->buffer()->get_width(), 1920) << "a size change alone leaves the buffer";
    frame(17);
    EXPECT_EQ(c->buffer()->get_width(), 800);
    EXPECT_EQ(c->buffer()->get_height(), 600);
    EXPECT_EQ(c->screen()->get_pixels(), c->buffer());
    EXPECT_EQ(c->buffer()->getPixel32(799, 599), 0xFF336699u) << "the background fills the new buffer";
    c->set_visible(false);
    c->set_width(400);
    frame(17);
    EXPECT_EQ(c->buffer()->get_width(), 800);
    c->set_visible(true);
    frame(17);
    EXPECT_EQ(c->buffer()->get_width(), 400);
}

// Under the tile method each frame starts from an empty draw stack: the
// batches of the frame before go back to the free list, and the next frame
// takes the same item again for the same draw.
TEST_F(OrbGameTileTest, EachFrameDrawsOnlyItsOwnBatches) {
    // A single 4 x 4 sprite gives one batch holding one quad. If batches were not recycled, the
    // stack or the quad count would grow each frame.
    start();
    auto sprite = orb::OrbSprite::make(10, 10);
    sprite->makeGraphic(4, 4, static_cast<int>(0xFFFF0000u));
    states[0]->add(sprite);
    auto& target = orb::testing::tileTarget(*OrbG::camera);
    frame(17);
    ASSERT_NE(target._headOfDrawStack, nullptr);
    auto* const first = target._headOfDrawStack;
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(target._currentDrawItem, first);
    ASSERT_EQ(target._headTiles->numQuads(), 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        frame(17);
        EXPECT_EQ(target._headOfDrawStack, first);
        EXPECT_EQ(first->next, nullptr);
        EXPECT_EQ(target._headTiles->numQuads(), 1) << "the last frame's quad went with its batch";
        EXPECT_EQ(orb::graphics::tile::OrbDrawBaseItem::drawCalls, 1);
    }
    states[0]->remove(sprite);
}

// A picture class the graphic cache can make again by class.
struct ReloadedPicture : stagekit::display::BitmapData {
    // construct() replaces the empty 0 x 0 pixels with 3 x 2 pixels, all 0xFF00FF00. That is how
    // the reload in AssetChangesReloadTheCachedGraphics can be told apart from the "picture" the
    // graphic was first made from.
    ORB_CLASS(ReloadedPicture, stagekit::display::BitmapData)
    ReloadedPicture() : BitmapData(0, 0) {}
    void construct() { takeOver(3, 2, std::vector<std::uint32_t>(6, 0xFF00FF00u)); }
};
// The type is registered under this name so runtime::Type::of can give the graphic a class it can
// construct again.
const auto reloadedPictureReg = runtime::Type::define<ReloadedPicture>("tests.orb.ReloadedPicture");

// An Assets "change" event rebuilds the bitmap only of graphics that record an assetsClass, here
// to the class's 3 x 2 picture. The plain rectangle keeps its bitmap.
TEST_F(OrbGameTest, AssetChangesReloadTheCachedGraphics) {
    start();
    ASSERT_TRUE(stagekit::utils::Assets::hasEventListener("change"));
    auto fromAsset = orb::graphics::OrbGraphic::fromBitmapData(ReloadedPicture::make(), false, "picture");
    fromAsset->assetsClass = runtime::Type::of<ReloadedPicture>();
    fromAsset->set_useCount(1);
    auto plain = orb::graphics::OrbGraphic::fromRectangle(2, 2, -1);
    plain->set_useCount(1);
    const auto before = fromAsset->bitmap;
    const auto plainBitmap = plain->bitmap;
    stagekit::events::Event change("change");
    stagekit::utils::Assets::dispatcher().dispatchEvent(change);
    EXPECT_NE(fromAsset->bitmap, before);
    EXPECT_EQ(fromAsset->width, 3);
    EXPECT_EQ(plain->bitmap, plainBitmap);
    // OrbG::bitmap belongs to the global hub, not the fixture; resetting it keeps these graphics
    // out of later tests.
    OrbG::bitmap->reset();
}
