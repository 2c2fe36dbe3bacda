// The four fire modes: when they fire while the shoot action is held (the
// cooldown without carry-over), what each step of their pattern makes (where,
// how fast, weaving or not, with the shot sound or silent), and the halo pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "game/play/AbstractFireMode.h"
#include "game/play/Halo.h"
#include "orb/math/OrbPoint.h"
#include "runtime/Resources.h"

namespace {

using game::AbstractFireMode;
using game::DoubleFireMode;
using game::Halo;
using game::QuadFireMode;
using game::SingleFireMode;
using game::TripleFireMode;
using HaloGroup = AbstractFireMode::HaloGroup;
using HaloRef = std::shared_ptr<Halo>;

// The path of the shot sound; fireOnce counts its starts with playing().
constexpr const char* SHOOT = "assets/sounds/shoot.wav";

// Each test starts with an empty halo pool, from which the fire modes take dead halos and to which
// they add new ones.
class FireModeTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        halos = HaloGroup::make();
    }
    // The halos that exist, in member order.
    std::vector<HaloRef> living() const {
        // Members can be null or dead; only those with exists set are kept.
        std::vector<HaloRef> out;
        for (const auto& h : halos->group->members)
            if (h && h->exists) out.push_back(h);
        return out;
    }
    // Fires one step of the mode's pattern by hand (the character at 300, 400)
    // and returns the halos it made, with the number of shot sounds started.
    std::vector<HaloRef> fireOnce(AbstractFireMode& mode, double& cooldown, int& sounds) {
        // New halos are appended, so the members past the old size are the ones this fire made;
        // this holds only when no dead halo is reused.
        const auto before = halos->group->members.size();
        // Clears the sound record so that playing() counts only this fire's sounds.
        silence();
        mode.x = 300;
        mode.y = 400;
        // fire() runs one pattern step at the mode's x and y and returns the cooldown that step
        // sets.
        cooldown = mode.fire();
        sounds = static_cast<int>(playing(SHOOT).size());
        std::vector<HaloRef> made;
        for (auto i = before; i < halos->group->members.size(); ++i) made.push_back(halos->group->members[i]);
        return made;
    }

    std::shared_ptr<HaloGroup> halos;
};

using Maker = std::function<std::shared_ptr<AbstractFireMode>(std::shared_ptr<HaloGroup>)>;

// Twelve steps of 0.125 s are enough to see each pattern fire at least three times.
struct Rhythm {
    const char* mode;
    Maker make;
    // Halos made in each step of 1/8 s while shoot is held.
    std::vector<int> perStep;
};

TEST_F(FireModeTest, FiresInTheFirstStepThatStartsWithTheCooldownRunOut) {
    // A step that fires sets the cooldown without subtracting the step, and each later step
    // subtracts 0.125 until a fire. Single: the fire at step 0 sets 0.5, steps 1 to 4 bring it to
    // 0, and step 5 fires. Triple: 0.05 becomes −0.075, so steps 0, 2 and 4 fire, and the third
    // fire sets 0.5.
    const std::vector<Rhythm> rhythms = {
        {"single", [](auto g) { return SingleFireMode::make(g); }, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
        // 0.12 leaves -0.005 after one step: the next step fires.
        {"double", [](auto g) { return DoubleFireMode::make(g); }, {1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"triple", [](auto g) { return TripleFireMode::make(g); }, {1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1}},
        {"quad", [](auto g) { return QuadFireMode::make(g); }, {2, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0}},
    };
    for (const auto& r : rhythms) {
        SCOPED_TRACE(r.mode);
        halos = HaloGroup::make();
        auto mode = r.make(halos);
        EXPECT_DOUBLE_EQ(mode->cooldown, 0);
        std::vector<int> made;
        for (std::size_t i = 0; i < r.perStep.size(); ++i) {
            const auto before = halos->group->members.size();
            // update takes the step, the position and whether shoot is held; a fire adds halos to
            // the group, counted by its growth.
            mode->update(0.125, 300, 400, true);
            made.push_back(static_cast<int>(halos->group->members.size() - before));
        }
        EXPECT_EQ(made, r.perStep);
    }
}

TEST_F(FireModeTest, WithoutShootingTheCooldownRunsOutAndThenWaits) {
    auto mode = SingleFireMode::make(halos);
    mode->update(0.125, 300, 400, false);
    EXPECT_TRUE(living().empty());
    EXPECT_DOUBLE_EQ(mode->cooldown, 0) << "nothing to wait for";
    mode->update(0.125, 300, 400, true);
    EXPECT_EQ(living().size(), 1u) << "the first step with shoot held fires";
    EXPECT_DOUBLE_EQ(mode->cooldown, 0.5);
    for (int i = 0; i < 10; ++i) mode->update(0.125, 300, 400, false);
    EXPECT_DOUBLE_EQ(mode->cooldown, 0) << "it stops at the first value at or below 0";
    mode->update(0.125, 300, 400, true);
    EXPECT_EQ(living().size(), 2u) << "pressed again after the cooldown: fires at once";
    // A press while the cooldown runs only lets it run.
    mode->update(0.125, 300, 400, true);
    EXPECT_EQ(living().size(), 2u);
    // This is one step after the second fire: 0.5 − 0.125 = 0.375.
    EXPECT_DOUBLE_EQ(mode->cooldown, 0.375);
}

TEST_F(FireModeTest, TheModeFollowsTheCharacterEveryStep) {
    auto mode = SingleFireMode::make(halos);
    // Even a step without shooting moves the mode to the given position.
    mode->update(0.125, 10, 20, false);
    EXPECT_DOUBLE_EQ(mode->x, 10);
    EXPECT_DOUBLE_EQ(mode->y, 20);
    mode->update(0.125, 500, 600, true);
    ASSERT_EQ(living().size(), 1u);
    EXPECT_DOUBLE_EQ(living()[0]->x, 500);
    EXPECT_DOUBLE_EQ(living()[0]->y, 600);
}

// What one halo of a pattern step looks like when made.
struct Shot {
    // yOffset is measured from the mode's y of 400; velocities are in px/s and are checked to
    // within 0.005 because the angled ones are rounded here.
    double yOffset;
    double vx, vy;
    Halo::MotionFunction function;  // null: straight
};

struct Step {
    const char* what;
    double cooldown;
    int sounds;
    std::vector<Shot> shots;
};

// Every halo starts at the mode's x; weaving ones also carry the 6.28 time increment and keep
// their starting y as initialY, the line their offset is measured from.
void expectStep(const Step& step, const std::vector<HaloRef>& made, double cooldown, int sounds) {
    SCOPED_TRACE(step.what);
    EXPECT_DOUBLE_EQ(cooldown, step.cooldown);
    EXPECT_EQ(sounds, step.sounds);
    ASSERT_EQ(made.size(), step.shots.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const Shot& s = step.shots[i];
        EXPECT_DOUBLE_EQ(made[i]->x, 300);
        EXPECT_DOUBLE_EQ(made[i]->y, 400 + s.yOffset);
        EXPECT_NEAR(made[i]->velocity->x, s.vx, 0.005);
        EXPECT_NEAR(made[i]->velocity->y, s.vy, 0.005);
        EXPECT_TRUE(made[i]->motionFunction == s.function);
        if (s.function) {
            EXPECT_DOUBLE_EQ(made[i]->motionFunctionTimeIncrement, 6.28);
            EXPECT_DOUBLE_EQ(made[i]->initialY, 400 + s.yOffset);
        }
    }
}

TEST_F(FireModeTest, EachStepOfEachPattern) {
    const Halo::MotionFunction tripleSin = &TripleFireMode::sinFunc;
    const Halo::MotionFunction tripleCos = &TripleFireMode::cosFunc;
    const Halo::MotionFunction quadSin = &QuadFireMode::sinFunc;
    const Halo::MotionFunction quadCos = &QuadFireMode::cosFunc;
    struct Pattern {
        Maker make;
        std::vector<Step> steps;  // two rounds, to see the pattern come round
    };
    // Double alternates the upper and lower halo with cooldowns of 0.12 and 0.5. Quad B's halos
    // keep the speed of 1280 but are tilted 10° up and down: 1280 × cos 10° ≈ 1260.55 and 1280 ×
    // sin 10° ≈ 222.27, with the upper one climbing.
    const std::vector<Pattern> patterns = {
        {[](auto g) { return SingleFireMode::make(g); },
         {{"single", 0.5, 1, {{0, 1280, 0, nullptr}}}, {"single again", 0.5, 1, {{0, 1280, 0, nullptr}}}}},
        {[](auto g) { return DoubleFireMode::make(g); },
         {{"double upper", 0.12, 1, {{-20, 1280, 0, nullptr}}},
          {"double lower", 0.5, 1, {{20, 1280, 0, nullptr}}},
          {"double upper again", 0.12, 1, {{-20, 1280, 0, nullptr}}}}},
        {[](auto g) { return TripleFireMode::make(g); },
         {{"triple sin", 0.05, 1, {{0, 1280, 0, tripleSin}}},
          {"triple straight", 0.05, 1, {{0, 1280, 0, nullptr}}},
          {"triple cos", 0.5, 1, {{0, 1280, 0, tripleCos}}},
          {"triple sin again", 0.05, 1, {{0, 1280, 0, tripleSin}}}}},
        {[](auto g) { return QuadFireMode::make(g); },
         {{"quad A", 0.05, 1, {{0, 1280, 0, quadSin}, {0, 1280, 0, quadCos}}},
          {"quad B", 0.5, 1, {{-20, 1260.55, -222.27, nullptr}, {20, 1260.55, 222.27, nullptr}}},
          {"quad A again", 0.05, 1, {{0, 1280, 0, quadSin}, {0, 1280, 0, quadCos}}}}},
    };
    for (const auto& p : patterns) {
        halos = HaloGroup::make();
        auto mode = p.make(halos);
        for (const auto& step : p.steps) {
            // fireOnce overwrites both; the zeros only initialise them.
            double cooldown = 0;
            int sounds = 0;
            auto made = fireOnce(*mode, cooldown, sounds);
            expectStep(step, made, cooldown, sounds);
        }
    }
    // The shot sound plays at 0.6.
    silence();
    SingleFireMode::make(halos)->fire();
    EXPECT_EQ(playing(SHOOT), (std::vector<double>{0.6}));
}

TEST_F(FireModeTest, APatternInterruptedGoesOnWhereItStopped) {
    auto mode = TripleFireMode::make(halos);
    mode->update(0.125, 300, 400, true);  // sin
    mode->update(0.125, 300, 400, true);  // waits
    mode->update(0.125, 300, 400, true);  // straight
    // Phase 2 means the sin and straight steps are done and cos comes next.
    EXPECT_EQ(mode->phase, 2);
    // Eight idle steps of 0.125 s run the 0.05 cooldown out well before the press.
    for (int i = 0; i < 8; ++i) mode->update(0.125, 300, 400, false);
    mode->update(0.125, 300, 400, true);
    auto all = living();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[2]->motionFunction == Halo::MotionFunction(&TripleFireMode::cosFunc));
    // The phase wraps back to 0 after the cos step.
    EXPECT_EQ(mode->phase, 0);

    // A second mode on the same pool: even turns false after its upper halo, so its next fire
    // makes the lower one, 20 below the line.
    auto twin = DoubleFireMode::make(halos);
    twin->update(0.125, 300, 400, true);
    EXPECT_FALSE(twin->even);
    // Four idle steps drain the 0.12 cooldown, since a single step already takes it below 0.
    for (int i = 0; i < 4; ++i) twin->update(0.125, 300, 400, false);
    twin->update(0.125, 300, 400, true);
    EXPECT_DOUBLE_EQ(living().back()->y, 420) << "the lower halo of the pair comes next";
}

TEST_F(FireModeTest, WeavingHalosStartOnTheirLineExceptTheTripleSecondOne) {
    struct Case {
        const char* what;
        Maker make;
        int fires;  // steps of the pattern fired; the last halo made is looked at
        double firstOffset;
    };
    // This is the motion time after one update of 1/60 s at the 6.28 increment: 6.28 / 60 ≈
    // 0.1047, which gives 40 × sin(0.1047) ≈ 4.18 px, the 404.18 checked below.
    const double t = 6.28 / 60;
    const std::vector<Case> cases = {
        {"triple sin", [](auto g) { return TripleFireMode::make(g); }, 1, 40 * std::sin(t)},
        {"triple cos", [](auto g) { return TripleFireMode::make(g); }, 3, 40 * std::sin(t + 3.454)},
        {"quad sin", [](auto g) { return QuadFireMode::make(g); }, 1, 40 * std::sin(t)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        halos = HaloGroup::make();
        auto mode = c.make(halos);
        mode->x = 300;
        mode->y = 400;
        for (int i = 0; i < c.fires; ++i) mode->fire();
        // The quad fire makes its sin halo first and its cos halo second, so the sin one is the
        // first living halo; for the triple, the wanted halo is the last one made.
        HaloRef halo = std::string(c.what) == "quad sin" ? living()[0] : living().back();
        EXPECT_DOUBLE_EQ(halo->y, 400) << "placed on the line";
        halo->update(1.0 / 60);
        EXPECT_NEAR(halo->y, 400 + c.firstOffset, 1e-9);
        // The triple cos halo starts 3.454 further along: 40 × sin(3.559) ≈ −16.1, which puts it
        // between 16 and 17 px above the line.
        if (std::string(c.what) == "triple cos") {
            EXPECT_LT(halo->y, 400 - 16) << "about 16 px above its line at once";
            EXPECT_GT(halo->y, 400 - 17);
        } else {
            EXPECT_NEAR(halo->y, 404.18, 0.01);
        }
    }
    // The quad pair weaves in mirror image.
    halos = HaloGroup::make();
    auto quad = QuadFireMode::make(halos);
    // One step with shoot held and the cooldown at 0 fires pattern A, the sin and cos pair.
    quad->update(1.0 / 60, 300, 400, true);
    auto pair = living();
    ASSERT_EQ(pair.size(), 2u);
    for (int i = 0; i < 20; ++i) {
        for (auto& h : pair) h->update(1.0 / 60);
        EXPECT_NEAR(pair[0]->y - 400, -(pair[1]->y - 400), 1e-9);
    }
    // After 20 frames the pair is more than 30 px off its line, so the mirror check is not met
    // merely by both staying on it.
    EXPECT_GT(std::abs(pair[0]->y - 400), 30);
}

TEST_F(FireModeTest, DeadHalosAreTakenAgainAndFlyStraight) {
    auto mode = TripleFireMode::make(halos);
    mode->x = 300;
    mode->y = 400;
    mode->fire();  // a weaving halo
    HaloRef first = living()[0];
    // Five frames move it along its curve and advance its motion time, which reuse must reset.
    for (int i = 0; i < 5; ++i) first->update(1.0 / 60);
    first->kill();
    mode->x = 600;
    mode->y = 100;
    mode->fire();  // straight: the dead halo is reused
    ASSERT_EQ(halos->group->members.size(), 1u) << "no new sprite while one waits in the pool";
    EXPECT_EQ(halos->group->members[0], first);
    EXPECT_TRUE(first->exists);
    EXPECT_FALSE(first->motionFunction);
    EXPECT_DOUBLE_EQ(first->motionFunctionTime, 0);
    EXPECT_DOUBLE_EQ(first->x, 600);
    EXPECT_DOUBLE_EQ(first->y, 100);
    first->update(0.125);
    // At the straight speed of 1280, 0.125 s covers 160 px: 600 + 160 = 760.
    EXPECT_DOUBLE_EQ(first->x, 760);
    EXPECT_DOUBLE_EQ(first->y, 100);
}

// A shot sound whose data does not decode: the mode fires as ever, the sound
// plays as silence, and the reason is reported once.
TEST_F(FireModeTest, AnUndecodableShotSoundFiresSilently) {
    const std::string resource = "__ASSET__:file___ASSET__assets_sounds_shoot_wav";
    const auto original = runtime::Resources::get(resource);
    ASSERT_TRUE(original);
    std::vector<std::uint8_t> rifx(original->begin(), original->end());
    rifx[3] = 'X';  // "RIFX": not the header of any sound this reads
    // The assets are unloaded and loaded again so that they pick up the altered data from the
    // resource table.
    PlayerAssets::unload();
    runtime::Resources::add(resource, rifx);
    PlayerAssets::load();

    // stderr is captured around the firing alone, so the report can be searched afterwards.
    testing::internal::CaptureStderr();
    auto mode = SingleFireMode::make(halos);
    EXPECT_NO_THROW({
        for (int i = 0; i < 12; ++i) mode->update(0.125, 300, 400, true);
    });
    const std::string err = testing::internal::GetCapturedStderr();
    // The original data goes back into the resource table before any assertion can stop the test.
    runtime::Resources::add(resource, *original);

    // In steps of 0.125 s the single mode fires at steps 0, 5 and 10.
    EXPECT_EQ(halos->group->members.size(), 3u) << "fired three times in 1.5 s";
    EXPECT_TRUE(playing(SHOOT).empty());
    EXPECT_NE(err.find(SHOOT), std::string::npos) << err;
    EXPECT_NE(err.find("cannot decode"), std::string::npos) << err;
    const auto report = err.find("plays as silence");
    ASSERT_NE(report, std::string::npos) << err;
    // A second match after the first would mean a report for each fire instead of one.
    EXPECT_EQ(err.find("plays as silence", report + 1), std::string::npos) << "reported twice:\n" << err;
}

}  // namespace
