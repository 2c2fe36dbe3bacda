// A player-like action set (move from keys, sticks and the mouse position;
// fire from keys and a button) read by a state through the game's own frame
// loop. Frames that catch up run two steps, and the second step sees the
// same movement as the first.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActionsFixture.h"
#include "orb/OrbState.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/input/actions/OrbActionManager.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/frontEnds/InputFrontEnd.h"

namespace {

using namespace orb::input::actions;
using orb::OrbG;
using orb::input::keyboard::OrbKey;
using stagekit::ui::GameInput;
using C = orb::input::gamepad::OrbGamepadControlId;
using S = orb::input::OrbInputStatus;

// What the state saw in one step.
struct Seen {
    int ticks;
    bool moving;
    double x, y;
    bool right, fire;
};

class PlayerState : public orb::OrbState {
    ORB_CLASS(PlayerState, orb::OrbState)

public:
    void construct(std::vector<Seen>* seen_) {
        OrbState::construct();
        seen = seen_;
    }

    void create() override {
        OrbState::create();
        right = OrbActionDigital::make()->addKey(OrbKey::RIGHT, S::PRESSED)->addKey(OrbKey::D, S::PRESSED);
        right->addGamepad(C::DPAD_RIGHT, S::PRESSED);
        fire = OrbActionDigital::make()->addKey(OrbKey::SPACE, S::PRESSED)->addKey(OrbKey::Z, S::PRESSED);
        fire->addGamepad(C::A, S::PRESSED);
        move = OrbActionAnalog::make()
                   ->addGamepad(C::LEFT_ANALOG_STICK, S::PRESSED)
                   ->addGamepad(C::RIGHT_ANALOG_STICK, S::PRESSED)
                   ->addMousePosition(S::PRESSED);
        manager = OrbActionManager::make();
        OrbG::inputs->add(manager);
        manager->addActions({right, fire, move});
    }

    void update(double elapsed) override {
        OrbState::update(elapsed);
        seen->push_back({OrbG::game->ticks, move->triggered, move->get_x(), move->get_y(), right->triggered,
                         fire->triggered});
    }

    void destroy() override {
        OrbG::inputs->remove(manager);
        manager = orb::util::OrbDestroyUtil::destroy(manager);
        OrbState::destroy();
    }

    std::vector<Seen>* seen = nullptr;
    std::shared_ptr<OrbActionDigital> right, fire;
    std::shared_ptr<OrbActionAnalog> move;
    std::shared_ptr<OrbActionManager> manager;
};

class PlayerActionsFrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        input_test::forgetEngineInputs();
        GameInput::reset();
        GameInput::deviceAdded(0, "Xbox 360 Controller", "pad");
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        // 60 steps and 30 frames a second: a frame may catch up by two steps.
        game = orb::OrbGame::make(
            640, 360, [this] { return PlayerState::make(&seen); }, 60, 30, true);
        game->getTimer = [this] { return now; };
        stage->addChild(game);
    }
    void TearDown() override {
        if (auto s = std::dynamic_pointer_cast<PlayerState>(OrbG::get_state())) s->destroy();
        input_test::forgetEngineInputs();
        OrbG::game = nullptr;
        game.reset();
        stage.reset();
        GameInput::reset();
    }
    // One frame at the given time; the steps it ran.
    std::vector<Seen> frameAt(int ms) {
        now = ms;
        seen.clear();
        stage->frame();
        return seen;
    }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
    std::vector<Seen> seen;
    int now = 0;
};

TEST_F(PlayerActionsFrameLoopTest, TheSecondStepOfAFrameStillMoves) {
    // Frame 1: the right key and the left stick.
    stage->dispatchKey(true, OrbKey::RIGHT, 0);
    GameInput::controlChanged(0, 0, 0.8);
    auto steps = frameAt(17);
    ASSERT_EQ(steps.size(), 2u) << "a frame that catches up";
    for (const auto& s : steps) {
        EXPECT_EQ(s.ticks, 17);
        EXPECT_TRUE(s.moving);
        EXPECT_DOUBLE_EQ(s.x, 0.8);
        EXPECT_EQ(s.y, 0);
        EXPECT_TRUE(s.right);
        EXPECT_FALSE(s.fire);
    }
    // Frame 2: the mouse moves (its binding was added last, so it wins) and A fires.
    stage->dispatchMouseMove(200, 100);
    GameInput::controlChanged(0, 6, 1);
    steps = frameAt(51);
    ASSERT_EQ(steps.size(), 2u);
    for (const auto& s : steps) {
        EXPECT_TRUE(s.moving);
        EXPECT_EQ(s.x, 200);
        EXPECT_EQ(s.y, 100);
        EXPECT_TRUE(s.fire);
    }
    // A frame without a step, then one step with the stick and mouse at rest.
    EXPECT_TRUE(frameAt(52).empty());
    GameInput::controlChanged(0, 0, 0);
    GameInput::controlChanged(0, 6, 0);
    stage->dispatchKey(false, OrbKey::RIGHT, 0);
    steps = frameAt(69);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FALSE(steps[0].moving);
    EXPECT_EQ(steps[0].x, 0);
    EXPECT_FALSE(steps[0].right);
    EXPECT_FALSE(steps[0].fire);
}

}  // namespace
