// The player's character: its sheet, hit box and bindings, its movement by
// keys, pad, stick and touch inside the play area, its shooting through the
// fire mode of its power level, its damage with invulnerability, and the
// release of its input manager.
#include "game/play/Velora.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "PlayerFixture.h"
#include "game/input/ActionInputAnalogTouchMotion.h"
#include "game/input/ActionInputDigitalTouch.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"
#include "orb/input/actions/OrbActionInputAnalog.h"
#include "orb/input/actions/OrbActionManager.h"
#include "orb/input/actions/OrbActionSet.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/math/OrbPoint.h"
#include "stagekit/events/TouchEvent.h"

namespace {

using game::AbstractFireMode;
using game::Velora;
using orb::OrbG;
using orb::input::actions::OrbAction;
using orb::input::actions::OrbActionInputAnalog;
using orb::input::actions::OrbInputDevice;
using orb::input::keyboard::OrbKey;
using stagekit::ui::GameInput;
using HaloGroup = AbstractFireMode::HaloGroup;

constexpr double STEP = 1.0 / 60;
constexpr double PER_STEP = 512.0 / 60;  // full speed for one step

class VeloraTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        halos = HaloGroup::make();
        velora = Velora::make(halos);
    }
    void TearDown() override {
        if (velora) velora->destroy();
        velora = nullptr;
        PlayerFixture::TearDown();
    }
    // One game step: the engine's input managers (the character's actions
    // among them), then the character.
    void step(double elapsed = STEP) {
        // The clock moves 17 ticks a step and is handed to the game object before its input
        // update, so the input layer sees time pass between steps.
        now += 17;
        gameObject->ticks = now;
        // Input runs before the character so that the keys, pad controls and touches dispatched
        // since the last step are already in its actions when it moves and shoots; the other order
        // would act on them one step late.
        gameObject->updateInput();
        velora->update(elapsed);
    }
    // Letters carry their lower-case character, as the platform sends them.
    void key(int code, bool down) {
        // For example, 'S' is sent with 's', SPACE with ' ', and any other key, arrows included,
        // with 0.
        const int charCode = code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code == OrbKey::SPACE ? ' ' : 0;
        stage->dispatchKey(down, code, charCode);
    }
    void place(double x, double y) { velora->setPosition(x, y); }
    // The living halos.
    int halosFlying() const {
        int n = 0;
        // Dead halos stay in the group for recycling, so only members that still exist are
        // counted; empty slots are skipped.
        for (const auto& h : halos->group->members)
            if (h && h->exists) ++n;
        return n;
    }

    std::shared_ptr<HaloGroup> halos;
    std::shared_ptr<Velora> velora;
};

TEST_F(VeloraTest, ASpinningSheetWithASmallHitBox) {
    EXPECT_EQ(velora->numFrames, 28);
    EXPECT_EQ(velora->frameWidth, 519);
    EXPECT_EQ(velora->frameHeight, 458);
    EXPECT_DOUBLE_EQ(velora->width, 60);
    EXPECT_DOUBLE_EQ(velora->height, 60);
    EXPECT_DOUBLE_EQ(velora->offset->x, 426);
    EXPECT_DOUBLE_EQ(velora->offset->y, 270);
    EXPECT_DOUBLE_EQ(velora->origin->x, 461);
    EXPECT_DOUBLE_EQ(velora->origin->y, 300);
    EXPECT_DOUBLE_EQ(velora->health, 3);
    EXPECT_DOUBLE_EQ(velora->hitTimer, 0);
    EXPECT_EQ(velora->power, 0);
    EXPECT_EQ(velora->haloGroup, halos);
    ASSERT_NE(velora->fireMode, nullptr);
    EXPECT_EQ(typeid(*velora->fireMode), typeid(game::SingleFireMode));
    EXPECT_EQ(velora->fireMode->haloGroup, halos);

    auto spin = velora->animation->getByName("spin");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->frames->size(), 28u) << "the index past the sheet is dropped";
    EXPECT_EQ(spin->frames->front(), 0);
    EXPECT_EQ(spin->frames->back(), 27);
    EXPECT_DOUBLE_EQ(spin->frameRate, 24);
    EXPECT_TRUE(spin->looped);
    EXPECT_EQ(velora->animation->_curAnim, spin);
    // 60 steps of 1/60 s make one second at 24 frames a second, so index 24; 30 more make 1.5 s,
    // 36 frames, and 36 − 28 = 8 on the looped sheet.
    for (int i = 0; i < 60; ++i) velora->update(STEP);
    EXPECT_EQ(velora->animation->frameIndex, 24) << "24 frames a second";
    for (int i = 0; i < 30; ++i) velora->update(STEP);
    EXPECT_EQ(velora->animation->frameIndex, 8) << "round again after frame 27";
}

// (device, input id, trigger, axis or -1) of each binding, in order.
using Binding = std::tuple<OrbInputDevice, int, int, int>;

// Each input becomes one tuple, with -1 in the axis slot for inputs that are not analog, so
// digital and analog bindings compare as the same vector type.
std::vector<Binding> bindingsOf(const std::shared_ptr<OrbAction>& action) {
    std::vector<Binding> out;
    for (const auto& in : *action->inputs) {
        auto analog = std::dynamic_pointer_cast<OrbActionInputAnalog>(in);
        out.emplace_back(in->device, in->inputID, in->trigger, analog ? analog->axis : -1);
    }
    return out;
}

TEST_F(VeloraTest, SixActionsWithTheirBindingsInOrder) {
    ASSERT_NE(velora->actions, nullptr);
    const auto& listed = OrbG::inputs->list;
    EXPECT_NE(std::find(listed.begin(), listed.end(), velora->actions), listed.end())
        << "registered with the engine's inputs";
    auto set = velora->actions->defaultSet;
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->digitalActions->size(), 5u);
    const std::vector<std::shared_ptr<orb::input::actions::OrbActionDigital>> digital = {
        velora->up, velora->down, velora->left, velora->right, velora->shoot};
    // Order matters here as well as membership, so each slot is checked by index and the index is
    // printed on failure.
    for (std::size_t i = 0; i < digital.size(); ++i) EXPECT_EQ((*set->digitalActions)[i], digital[i]) << i;
    ASSERT_EQ(set->analogActions->size(), 1u);
    EXPECT_EQ((*set->analogActions)[0], velora->move);

    const auto K = OrbInputDevice::KEYBOARD;
    const auto G = OrbInputDevice::GAMEPAD;
    const auto O = OrbInputDevice::OTHER;
    // Each expected list follows the order in which the action holds its inputs; the trailing
    // OTHER entry is the touch input whose type is checked separately.
    EXPECT_EQ(bindingsOf(velora->up), (std::vector<Binding>{{K, 38, 1, -1}, {K, 87, 1, -1}, {G, 11, 1, -1}}));
    EXPECT_EQ(bindingsOf(velora->down),
              (std::vector<Binding>{{K, 40, 1, -1}, {K, 83, 1, -1}, {G, 12, 1, -1}}));
    EXPECT_EQ(bindingsOf(velora->left),
              (std::vector<Binding>{{K, 37, 1, -1}, {K, 65, 1, -1}, {G, 13, 1, -1}}));
    EXPECT_EQ(bindingsOf(velora->right),
              (std::vector<Binding>{{K, 39, 1, -1}, {K, 68, 1, -1}, {G, 14, 1, -1}}));
    EXPECT_EQ(bindingsOf(velora->shoot), (std::vector<Binding>{{K, 32, 1, -1},
                                                               {K, 90, 1, -1},
                                                               {G, 0, 1, -1},
                                                               {G, 1, 1, -1},
                                                               {G, 2, 1, -1},
                                                               {G, 3, 1, -1},
                                                               {G, 17, 1, -1},
                                                               {G, 4, 1, -1},
                                                               {G, 18, 1, -1},
                                                               {G, 5, 1, -1},
                                                               {O, -1, 1, -1}}));
    EXPECT_TRUE(
        std::dynamic_pointer_cast<game::input::ActionInputDigitalTouch>(velora->shoot->inputs->back()));
    EXPECT_EQ(bindingsOf(velora->move), (std::vector<Binding>{{G, 20, 1, 3}, {G, 19, 1, 3}, {O, -1, 1, 3}}));
    auto touch =
        std::dynamic_pointer_cast<game::input::ActionInputAnalogTouchMotion>(velora->move->inputs->back());
    ASSERT_NE(touch, nullptr);
    // Touch movement counts 5 pixels of finger as one unit, ignores anything under 0.1 units, and
    // keeps both axes as they are.
    EXPECT_EQ(touch->pixelsPerUnit, 5);
    EXPECT_DOUBLE_EQ(touch->deadZone, 0.1);
    EXPECT_FALSE(touch->invertX);
    EXPECT_FALSE(touch->invertY);
    for (const auto& in : *velora->up->inputs)
        EXPECT_EQ(in->deviceID, orb::input::actions::DEVICE_ID_FIRST_ACTIVE) << "the first active pad";
}

TEST_F(VeloraTest, KeysMoveAtFullSpeedInEightDirections) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        double dx, dy;
    };
    // The diagonal share on each axis, PER_STEP · cos(π/4) ≈ 6.03 px, keeps the speed of a
    // diagonal equal to a straight move's 8.53 px.
    const double d = PER_STEP * std::cos(std::numbers::pi / 4);
    // The cases with opposite keys held show that down wins over up and right over left, rather
    // than the two cancelling out.
    const std::vector<Case> cases = {
        {"up", {OrbKey::UP}, 0, -PER_STEP},
        {"down by S", {OrbKey::S}, 0, PER_STEP},
        {"left by A", {OrbKey::A}, -PER_STEP, 0},
        {"right", {OrbKey::RIGHT}, PER_STEP, 0},
        {"up and down: down", {OrbKey::W, OrbKey::DOWN}, 0, PER_STEP},
        {"left and right: right", {OrbKey::LEFT, OrbKey::D}, PER_STEP, 0},
        {"up and right", {OrbKey::UP, OrbKey::RIGHT}, d, -d},
        {"down and left", {OrbKey::S, OrbKey::A}, -d, d},
        {"none", {}, 0, 0},
    };
    // Each case starts from the centre, and after its keys are released one more step lets the
    // actions see the release, so the next case starts at rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(960, 540);
        for (int k : c.keys) key(k, true);
        step();
        EXPECT_NEAR(velora->x, 960 + c.dx, 1e-9);
        EXPECT_NEAR(velora->y, 540 + c.dy, 1e-9);
        for (int k : c.keys) key(k, false);
        step();
    }
}

TEST_F(VeloraTest, PadButtonsAndSticksMoveIt) {
    // D-pad right.
    place(960, 540);
    // Raw control 20 is the pad's right direction here, a digital input that gives the full speed
    // of one step.
    GameInput::controlChanged(0, 20, 1);
    step();
    EXPECT_NEAR(velora->x, 960 + PER_STEP, 1e-9);
    GameInput::controlChanged(0, 20, 0);
    step();

    // The left stick at (0.5, 0.5): about 181 px/s on each axis.
    place(960, 540);
    // With both left-stick axes at 0.5, the move is 8.53 · cos(π/4) · 0.5 ≈ 3.02 px per step on
    // each axis, about 181 px/s.
    GameInput::controlChanged(0, 0, 0.5);
    GameInput::controlChanged(0, 1, 0.5);
    step();
    const double diagonal = PER_STEP * std::cos(std::numbers::pi / 4) * 0.5;
    EXPECT_NEAR(velora->x, 960 + diagonal, 1e-9);
    EXPECT_NEAR(velora->y, 540 + diagonal, 1e-9);
    EXPECT_NEAR(diagonal * 60, 181, 0.1);

    // A key forces its axis; the other axis keeps the stick's value.
    GameInput::controlChanged(0, 1, 0.3);
    // UP forces the y axis to -1 over the stick's 0.3 while x keeps 0.5; the direction is
    // atan2(-1, 0.5) and each axis is scaled by its own size, giving x ≈ +1.91 px and y ≈ -7.63
    // px.
    key(OrbKey::UP, true);
    place(960, 540);
    step();
    const double a = std::atan2(-1, 0.5);
    EXPECT_NEAR(velora->x, 960 + std::cos(a) * PER_STEP * 0.5, 1e-9);
    EXPECT_NEAR(velora->y, 540 + std::sin(a) * PER_STEP * 1, 1e-9);
    key(OrbKey::UP, false);

    // The right stick as well.
    GameInput::controlChanged(0, 0, 0);
    GameInput::controlChanged(0, 1, 0);
    // The left stick is zeroed first so that only the right stick acts; -0.8 on its x axis moves
    // 0.8 of a full step to the left and leaves y alone.
    GameInput::controlChanged(0, 2, -0.8);
    place(960, 540);
    step();
    EXPECT_NEAR(velora->x, 960 - PER_STEP * 0.8, 1e-9);
    EXPECT_NEAR(velora->y, 540, 1e-9);
}

TEST_F(VeloraTest, AFingerDragsItAlong) {
    place(960, 540);
    // The first contact sets where the finger is and fires, but gives no motion yet.
    stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, 1, 400, 400, false, 0.5);
    step();
    EXPECT_DOUBLE_EQ(velora->x, 960) << "the landing does not move it";
    EXPECT_TRUE(velora->shoot->triggered) << "a finger down fires";
    // The 10 px drag is 2 units at 5 px a unit, well past the 0.1 dead zone, and moves the
    // character 2 · PER_STEP ≈ 17.07 px: the speed is not capped at 1.
    stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_MOVE, 1, 410, 400, false, 0.5);
    step();
    EXPECT_NEAR(velora->x, 960 + PER_STEP * 2, 1e-9) << "10 px of finger: twice full speed";
    EXPECT_NEAR(velora->y, 540, 1e-9);
}

TEST_F(VeloraTest, StaysInsideThePlayArea) {
    struct Case {
        const char* what;
        double fromX, fromY;
        int keyCode;
        double x, y;
    };
    // The play area spans x 150 to 1860 and y 0 to 1020. "left of it" holds no key and shows that
    // a position already outside is pulled back even with no input.
    const std::vector<Case> cases = {
        {"left limit", 152, 500, OrbKey::LEFT, 150, 500},
        {"left of it", 20, 500, -1, 150, 500},
        {"top", 500, 3, OrbKey::UP, 500, 0},
        {"bottom", 500, 1018, OrbKey::DOWN, 500, 1020},
        {"right", 1858, 500, OrbKey::RIGHT, 1860, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        place(c.fromX, c.fromY);
        // A key code of -1 means the case presses nothing.
        if (c.keyCode >= 0) key(c.keyCode, true);
        // Three steps at about 8.53 px each would carry every moving case past its limit, for
        // example 152 − 25.6 on the left, so the clamp is what the results show.
        for (int i = 0; i < 3; ++i) step();
        EXPECT_DOUBLE_EQ(velora->x, c.x);
        EXPECT_DOUBLE_EQ(velora->y, c.y);
        if (c.keyCode >= 0) key(c.keyCode, false);
        step();
    }
}

TEST_F(VeloraTest, ShootsFromWhereItHasMovedTo) {
    place(400, 300);
    key(OrbKey::RIGHT, true);
    key(OrbKey::Z, true);
    step();
    ASSERT_EQ(halosFlying(), 1);
    auto halo = halos->group->members[0];
    // The halo starts at the position the character reached in this same step, so the move happens
    // before the shot, and it flies right at 1280 px/s.
    EXPECT_NEAR(halo->x, 400 + PER_STEP, 1e-9) << "the position after this step's move";
    EXPECT_DOUBLE_EQ(halo->y, 300);
    EXPECT_DOUBLE_EQ(halo->velocity->x, 1280);
    key(OrbKey::RIGHT, false);
    // Steps of 1/8 s: the half second of cooldown runs out in four.
    for (int i = 0; i < 4; ++i) step(0.125);
    EXPECT_EQ(halosFlying(), 1);
    // Four steps of 0.125 s use up the 0.5 s cooldown without a shot; the fifth step fires the
    // second halo.
    step(0.125);
    EXPECT_EQ(halosFlying(), 2);
    key(OrbKey::Z, false);
    // Eight steps, a whole second, pass with shoot released and nothing is fired, which also
    // leaves the cooldown spent before the presses below.
    for (int i = 0; i < 8; ++i) step(0.125);
    EXPECT_EQ(halosFlying(), 2) << "nothing while shoot is let go";
    struct Press {
        const char* what;
        int raw;  // the pad's raw control, or a key code when negative
    };
    for (const Press& p : {Press{"space", -OrbKey::SPACE}, Press{"pad A", 6}, Press{"pad Y", 9},
                           Press{"right shoulder", 16}, Press{"left trigger", 4}}) {
        SCOPED_TRACE(p.what);
        const int before = halosFlying();
        if (p.raw < 0)
            key(-p.raw, true);
        else
            GameInput::controlChanged(0, p.raw, 1);
        // Each press fires on its first step, because the cooldown ran out during the idle steps
        // before it.
        step(0.125);
        EXPECT_EQ(halosFlying(), before + 1);
        if (p.raw < 0)
            key(-p.raw, false);
        else
            GameInput::controlChanged(0, p.raw, 0);
        // Five more steps, 0.625 s, run past the cooldown with the input released, so nothing
        // fires and the next press again starts with no cooldown.
        for (int i = 0; i < 5; ++i) step(0.125);
        EXPECT_EQ(halosFlying(), before + 1);
    }
}

TEST_F(VeloraTest, AHitHurtsOnceThenItFlickersUnhurtFor1Point3Seconds) {
    // silence() clears the sound record, so the only entry expected is the one from this hit.
    silence();
    velora->hurt(1);
    EXPECT_DOUBLE_EQ(velora->health, 2);
    EXPECT_DOUBLE_EQ(velora->hitTimer, 1.3);
    EXPECT_TRUE(orb::effects::OrbFlicker::isFlickering(velora));
    EXPECT_EQ(playing(Velora::HURT_SOUND), (std::vector<double>{1}));
    silence();

    // Steps of a quarter second: 1.05, 0.8, 0.55, 0.3, 0.05 left.
    for (int i = 0; i < 5; ++i) {
        step(0.25);
        velora->hurt(1);
        EXPECT_DOUBLE_EQ(velora->health, 2) << "still unhurt after " << i + 1 << " steps";
    }
    EXPECT_NEAR(velora->hitTimer, 0.05, 1e-12) << "a hit in vain leaves the timer";
    EXPECT_TRUE(playing(Velora::HURT_SOUND).empty()) << "and plays nothing";
    // The sixth quarter second takes the timer from 0.05 to -0.2, and only then does a hit land
    // again.
    step(0.25);
    EXPECT_LE(velora->hitTimer, 0);
    velora->hurt(1);
    EXPECT_DOUBLE_EQ(velora->health, 1);
    EXPECT_TRUE(velora->alive);
    // Six quarter seconds, 1.5 s, outlast the 1.3 s of invulnerability left by the second hit.
    for (int i = 0; i < 6; ++i) step(0.25);
    velora->hurt(1);
    EXPECT_DOUBLE_EQ(velora->health, 0);
    EXPECT_FALSE(velora->alive) << "the third hit ends it";
    EXPECT_FALSE(velora->exists);
}

TEST_F(VeloraTest, PowerChoosesTheFireMode) {
    struct Case {
        int power;
        const std::type_info& mode;
    };
    // Levels 1, 2 and 3 give Double, Triple and Quad, 0 gives Single, and the other values tried,
    // 5 and -1, give Quad. Because -1 follows 5, the check that the mode is replaced shows that a
    // new level builds a new mode even when its class stays the same.
    const std::vector<Case> cases = {
        {1, typeid(game::DoubleFireMode)}, {2, typeid(game::TripleFireMode)},
        {3, typeid(game::QuadFireMode)},   {0, typeid(game::SingleFireMode)},
        {5, typeid(game::QuadFireMode)},   {-1, typeid(game::QuadFireMode)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.power);
        auto before = velora->fireMode;
        // The old mode's cooldown is set to 0.3 so that the 0 checked below shows a fresh mode
        // rather than one carried over.
        before->cooldown = 0.3;
        EXPECT_EQ(velora->set_power(c.power), c.power);
        EXPECT_EQ(velora->power, c.power);
        ASSERT_NE(velora->fireMode, before);
        EXPECT_EQ(typeid(*velora->fireMode), c.mode);
        EXPECT_DOUBLE_EQ(velora->fireMode->cooldown, 0);
        EXPECT_EQ(velora->fireMode->haloGroup, halos);
    }
    // The same level again keeps the running mode and its cooldown.
    auto running = velora->fireMode;
    running->cooldown = 0.3;
    velora->set_power(-1);
    EXPECT_EQ(velora->fireMode, running);
    EXPECT_DOUBLE_EQ(running->cooldown, 0.3);
    // By name through the class registry, as well.
    auto type = runtime::Type::nearest(*velora);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name(), "game.play.Velora");
}

TEST_F(VeloraTest, DestroyGivesBackTheInputSlotForTheNextRun) {
    auto first = velora->actions;
    // Destroying the character clears its actions and takes the manager out of the engine's input
    // list, so an old manager is no longer updated.
    velora->destroy();
    EXPECT_EQ(velora->actions, nullptr);
    const auto& listed = OrbG::inputs->list;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), first), listed.end());
    velora = Velora::make(HaloGroup::make());
    EXPECT_NE(std::find(listed.begin(), listed.end(), velora->actions), listed.end())
        << "the next character's manager is the one updated";
    // The key moves the new character, which shows that its own manager is the one fed by the
    // engine's input update.
    key(OrbKey::RIGHT, true);
    place(960, 540);
    step();
    EXPECT_NEAR(velora->x, 960 + PER_STEP, 1e-9);
}

}  // namespace
