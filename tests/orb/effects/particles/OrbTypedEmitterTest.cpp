/*
 * Tests OrbTypedEmitter over TestParticle, a particle type that records what the emitter calls on
 * it: emits, hitbox updates, restarts and loaded graphics. The fixture seeds OrbG::random with 42
 * and restores it afterwards. Most tests replay the expected random draws on a second generator
 * with the same seed, and comparing internalSeed at the end checks both the order and the number
 * of draws the emitter made. The tests cover circle and square launch modes, settings left
 * inactive, explosions, stream timing, waiting for kill, growth of the group, loading and destroy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/effects/particles/OrbTypedEmitter.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/helpers/OrbRange.h"
#include "runtime/Type.h"

using orb::OrbG;
using orb::effects::particles::OrbEmitterMode;
using orb::effects::particles::OrbTypedEmitter;
using orb::math::OrbPoint;
using orb::math::OrbPointRef;
using orb::math::OrbRandom;
using orb::util::helpers::OrbRange;

namespace {

// A particle with the members the emitter writes, without the sprite's
// drawing: it records what the emitter calls.
struct TestParticle : orb::OrbObject {
    ORB_CLASS(TestParticle, orb::OrbObject)

    struct Animation {
        int restarts = 0;
        void restart() { ++restarts; }
    };
    // Holds the current animation and the frame index, the two members of the animation controller
    // the emitter uses.
    struct Controller {
        std::shared_ptr<Animation> _curAnim;
        int frameIndex = 0;
        void set_frameIndex(int i) { frameIndex = i; }
    };

    // The points come from the point pool. Every range starts with equal limits, and the particle
    // starts not existing, so a new member is dead until it is launched.
    void construct() {
        OrbObject::construct();
        scale = OrbPoint::get(1, 1);
        animation = std::make_shared<Controller>();
        velocityRange = OrbRange<OrbPointRef>::make(OrbPoint::get(0, 0), OrbPoint::get(0, 0));
        angularVelocityRange = OrbRange<double>::make(0);
        scaleRange = OrbRange<OrbPointRef>::make(OrbPoint::get(1, 1), OrbPoint::get(1, 1));
        alphaRange = OrbRange<double>::make(1);
        colorRange = OrbRange<int>::make(orb::util::OrbColor::WHITE);
        dragRange = OrbRange<OrbPointRef>::make(OrbPoint::get(0, 0), OrbPoint::get(0, 0));
        accelerationRange = OrbRange<OrbPointRef>::make(OrbPoint::get(0, 0), OrbPoint::get(0, 0));
        elasticityRange = OrbRange<double>::make(0);
        set_exists(false);
    }
    void set_blend(stagekit::display::OptBlendMode b) { blend = b; }
    // Keeps alpha within 0 to 1, whatever the emitter writes.
    double set_alpha(double a) { return alpha = std::clamp(a, 0.0, 1.0); }
    int set_color(int c) { return color = c; }
    // Sets the hitbox to the absolute scale times the frame size. A scale of 2 gives 20 × 40.
    void updateHitbox() {
        ++hitboxUpdates;
        set_width(std::fabs(scale->x) * frameWidth);
        set_height(std::fabs(scale->y) * frameHeight);
    }
    void onEmit() { ++emits; }
    // An animated graphic gives 4 frames, which is why loading one draws a frame index from 0 to
    // 3.
    void loadGraphic(const std::string& g, bool animated) {
        loaded = g + (animated ? " animated" : "");
        numFrames = animated ? 4 : 1;
    }
    // Records the rotation count and the frame number passed, so a test can check which loader
    // ran.
    void loadRotatedGraphic(const std::string& g, int rotations, int frame, bool, bool) {
        loaded = g + " rotated " + std::to_string(rotations) + " " + std::to_string(frame);
    }

    double lifespan = 0;
    bool autoUpdateHitbox = false;
    std::shared_ptr<OrbRange<OrbPointRef>> velocityRange;
    std::shared_ptr<OrbRange<double>> angularVelocityRange;
    std::shared_ptr<OrbRange<OrbPointRef>> scaleRange;
    std::shared_ptr<OrbRange<double>> alphaRange;
    std::shared_ptr<OrbRange<int>> colorRange;
    std::shared_ptr<OrbRange<OrbPointRef>> dragRange;
    std::shared_ptr<OrbRange<OrbPointRef>> accelerationRange;
    std::shared_ptr<OrbRange<double>> elasticityRange;
    OrbPointRef scale;
    std::shared_ptr<Controller> animation;
    stagekit::display::OptBlendMode blend;
    double alpha = 1;
    int color = 0xFFFFFF;
    int frameWidth = 10;
    int frameHeight = 20;
    int numFrames = 0;
    int hitboxUpdates = 0;
    int emits = 0;
    std::string loaded;
};

// Registers the particle type under a name at start-up, before any test runs.
const auto reg = runtime::Type::define<TestParticle>("tests.effects.TestParticle");

using Emitter = OrbTypedEmitter<TestParticle>;

class EmitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = OrbG::random;
        OrbG::random = OrbRandom::make(42);
    }
    void TearDown() override { OrbG::random = saved; }

    // An emitter whose group holds n particles, full as after loading.
    std::shared_ptr<Emitter> emitterOf(int n, double x = 0, double y = 0) {
        auto e = Emitter::make(x, y, n);
        for (int i = 0; i < n; ++i) e->add(TestParticle::make());
        return e;
    }
    // Totals the emits across all members, counting every launch the emitter made.
    static int emitsOf(const Emitter& e) {
        int n = 0;
        for (const auto& p : e.members) n += p->emits;
        return n;
    }

    std::shared_ptr<OrbRandom> saved;
};

}  // namespace

// With default settings in circle mode, each launch draws an angle and two speeds, which become
// the velocity's start and end. Start makes the emitter exist and be visible, and the first update
// launches both members.
TEST_F(EmitterTest, DefaultSettingsDrawAngleAndTwoSpeedsPerLaunch) {
    auto e = emitterOf(2, 100, 50);
    EXPECT_FALSE(e->exists);
    EXPECT_EQ(e->launchMode, OrbEmitterMode::CIRCLE);
    e->start();
    EXPECT_TRUE(e->exists);
    EXPECT_TRUE(e->visible);
    e->update(0);  // launches; the particles' own update then moves them by 0 s
    // Golden values of seed 42: three draws per particle.
    const double expected[2][4] = {
        {-57.1352812039479, -0.33891832567937785, -25.680490528329283, -0.1523330010649372},
        {61.91025866087151, -21.12118607196583, 91.51777288601951, -31.222029302216406},
    };
    for (int i = 0; i < 2; ++i) {
        const auto& p = e->members[static_cast<std::size_t>(i)];
        EXPECT_EQ(p->lifespan, 3);
        EXPECT_NEAR(p->velocityRange->start->x, expected[i][0], 1e-12);
        EXPECT_NEAR(p->velocityRange->start->y, expected[i][1], 1e-12);
        EXPECT_NEAR(p->velocityRange->end->x, expected[i][2], 1e-12);
        EXPECT_NEAR(p->velocityRange->end->y, expected[i][3], 1e-12);
        EXPECT_TRUE(p->velocityRange->active);
        EXPECT_TRUE(p->angularVelocityRange->active);  // lifespan above 0
        EXPECT_FALSE(p->scaleRange->active || p->alphaRange->active || p->colorRange->active ||
                     p->dragRange->active || p->accelerationRange->active || p->elasticityRange->active);
        EXPECT_EQ(p->color, orb::util::OrbColor::WHITE);
        // The emitter's rectangle is 0 × 0, so the position takes no draw and is the emitter's
        // point.
        EXPECT_EQ(p->x, 100);  // the rectangle has no size: nothing drawn
        EXPECT_EQ(p->y, 50);
        EXPECT_EQ(p->emits, 1);
        EXPECT_TRUE(p->exists);
    }
    // The generator's state after both launches proves that exactly these draws were made.
    EXPECT_EQ(OrbG::random->internalSeed, 2076553157.0);
}

// Square mode with every setting active. The reference generator repeats each draw in the order
// the emitter makes it. A limit pair with equal values, such as the colour end and the elasticity
// end, takes no draw. The position is drawn last, inside the 100 × 50 rectangle at (10, 20).
TEST_F(EmitterTest, SquareModeDrawsEverySettingInOrder) {
    auto e = emitterOf(1, 10, 20);
    e->launchMode = OrbEmitterMode::SQUARE;
    e->width = 100;
    e->height = 50;
    e->lifespan->set(0.5, 1.5);
    e->angularAcceleration->set(1, 2);
    e->angularVelocity->set(-10, 10, 20, 30);
    e->angularDrag->set(3, 4);
    e->angle->set(0, 90);
    e->scale->set(1, 1, 2, 2, 0, 0, 0.5, 0.5);
    e->alpha->set(0.5, 1, 0, 0.25);
    e->color->set(static_cast<int>(0xFF000000u), static_cast<int>(0xFFFFFFFFu), 0x00102030, 0x00102030);
    e->drag->set(1, 2, 3, 4, 5, 6, 7, 8);
    e->acceleration->set(-1, -1, 1, 1);
    e->elasticity->set(0, 1, 0.5, 0.5);
    e->start();
    e->update(0);
    const auto& p = e->members[0];

    // The same draws, in the order the emitter makes them, from a copy of the generator.
    auto ref = OrbRandom::make(42);
    const double life = ref->float_(0.5, 1.5);
    const double vsx = ref->float_(-100, 100), vsy = ref->float_(-100, 100);
    const double vex = ref->float_(-100, 100), vey = ref->float_(-100, 100);
    const double angAcc = ref->float_(1, 2);
    const double avs = ref->float_(-10, 10), ave = ref->float_(20, 30);
    const double angDrag = ref->float_(3, 4);
    const double ang = ref->float_(0, 90);
    const double ssx = ref->float_(1, 2), ssy = ref->float_(1, 2);
    const double sex = ref->float_(0, 0.5), sey = ref->float_(0, 0.5);
    const double as = ref->float_(0.5, 1), ae = ref->float_(0, 0.25);
    // The colour start is drawn channel by channel between black and white with full alpha.
    const int cs = ref->color(static_cast<int>(0xFF000000u), static_cast<int>(0xFFFFFFFFu));
    const int ce = 0x00102030;  // equal limits on every channel
    const double dsx = ref->float_(1, 3), dsy = ref->float_(2, 4), dex = ref->float_(5, 7),
                 dey = ref->float_(6, 8);
    const double csx = ref->float_(-1, 1), csy = ref->float_(-1, 1), cex = ref->float_(-1, 1),
                 cey = ref->float_(-1, 1);
    const double es = ref->float_(0, 1), ee = 0.5;
    // x lies between 10 and 110, y between 20 and 70.
    const double px = ref->float_(10, 110), py = ref->float_(20, 70);

    EXPECT_EQ(p->lifespan, life);
    EXPECT_EQ(p->velocityRange->start->x, vsx);
    EXPECT_EQ(p->velocityRange->start->y, vsy);
    EXPECT_EQ(p->velocityRange->end->x, vex);
    EXPECT_EQ(p->velocityRange->end->y, vey);
    EXPECT_EQ(p->velocity->x, vsx);
    EXPECT_EQ(p->velocity->y, vsy);
    EXPECT_EQ(p->angularAcceleration, angAcc);
    EXPECT_EQ(p->angularVelocityRange->start, avs);
    EXPECT_EQ(p->angularVelocityRange->end, ave);
    EXPECT_EQ(p->angularVelocity, avs);
    EXPECT_EQ(p->angularDrag, angDrag);
    EXPECT_EQ(p->angle, ang);
    EXPECT_EQ(p->scaleRange->start->x, ssx);
    EXPECT_EQ(p->scaleRange->start->y, ssy);
    EXPECT_EQ(p->scaleRange->end->x, sex);
    EXPECT_EQ(p->scaleRange->end->y, sey);
    EXPECT_EQ(p->scale->x, ssx);
    EXPECT_EQ(p->scale->y, ssy);
    EXPECT_EQ(p->hitboxUpdates, 0);  // autoUpdateHitbox is off
    EXPECT_EQ(p->alphaRange->start, as);
    EXPECT_EQ(p->alphaRange->end, ae);
    EXPECT_EQ(p->alpha, as);
    EXPECT_EQ(p->colorRange->start, cs);
    EXPECT_EQ(p->colorRange->end, ce);
    EXPECT_EQ(p->color, cs);
    EXPECT_EQ(p->dragRange->start->x, dsx);
    EXPECT_EQ(p->dragRange->start->y, dsy);
    EXPECT_EQ(p->dragRange->end->x, dex);
    EXPECT_EQ(p->dragRange->end->y, dey);
    EXPECT_EQ(p->drag->x, dsx);
    EXPECT_EQ(p->accelerationRange->start->x, csx);
    EXPECT_EQ(p->accelerationRange->start->y, csy);
    EXPECT_EQ(p->accelerationRange->end->x, cex);
    EXPECT_EQ(p->accelerationRange->end->y, cey);
    EXPECT_EQ(p->acceleration->y, csy);
    EXPECT_EQ(p->elasticityRange->start, es);
    EXPECT_EQ(p->elasticityRange->end, ee);
    EXPECT_EQ(p->elasticity, es);
    EXPECT_EQ(p->x, px);  // a hitbox of 0 x 0: its centre is the drawn point
    EXPECT_EQ(p->y, py);
    for (bool active : {p->velocityRange->active, p->angularVelocityRange->active, p->scaleRange->active,
                        p->alphaRange->active, p->colorRange->active, p->dragRange->active,
                        p->accelerationRange->active, p->elasticityRange->active})
        EXPECT_TRUE(active);
    // Equal generator states show the emitter made no draw beyond those replayed.
    EXPECT_EQ(OrbG::random->internalSeed, ref->internalSeed);
}

// The velocity has fixed limits, (10, 0) at the start and (20, 0) at the end, so it takes no draw.
// With ignoreAngularVelocity set, the angular velocity is the drawn end angle minus the drawn
// start angle, divided by a lifespan draw. keepScaleRatio uses one draw for both scale axes.
// autoUpdateHitbox refits the hitbox once and centres it on the emitter's point.
TEST_F(EmitterTest, DerivedAngularVelocityKeepScaleRatioAndTheHitbox) {
    auto e = emitterOf(1, 100, 50);
    e->launchMode = OrbEmitterMode::SQUARE;
    e->velocity->set(10, 0, 10, 0, 20, 0);
    e->ignoreAngularVelocity = true;
    e->angle->set(0, 10, 90, 180);
    e->lifespan->set(1, 2);
    e->keepScaleRatio = true;
    e->autoUpdateHitbox = true;
    e->scale->set(1, 1, 2, 2, 3, 3, 3, 3);
    auto& p = e->members[0];
    p->animation->_curAnim = std::make_shared<TestParticle::Animation>();
    e->start();
    e->update(0);

    auto ref = OrbRandom::make(42);
    const double life = ref->float_(1, 2);
    // The end angle is drawn first, then the start angle, then a separate lifespan for the angular
    // velocity.
    const double a1 = ref->float_(90, 180), a0 = ref->float_(0, 10), l = ref->float_(1, 2);
    const double ang = ref->float_(0, 10);  // a fresh draw of the start angle
    const double s = ref->float_(1, 2);     // one draw for both axes
    EXPECT_EQ(p->lifespan, life);
    EXPECT_EQ(p->velocity->x, 10);
    EXPECT_TRUE(p->velocityRange->active);  // end (20, 0)
    EXPECT_FALSE(p->angularVelocityRange->active);
    EXPECT_EQ(p->angularVelocity, (a1 - a0) / l);
    EXPECT_EQ(p->angle, ang);
    EXPECT_EQ(p->scale->x, s);
    EXPECT_EQ(p->scale->y, s);
    EXPECT_EQ(p->scaleRange->end->x, 3);
    EXPECT_EQ(p->hitboxUpdates, 1);
    // The refitted hitbox is centred on the emitter's point.
    EXPECT_DOUBLE_EQ(p->x + p->width / 2, 100);
    EXPECT_DOUBLE_EQ(p->y + p->height / 2, 50);
    // Launching restarts the particle's current animation once.
    EXPECT_EQ(p->animation->_curAnim->restarts, 1);
    EXPECT_EQ(OrbG::random->internalSeed, ref->internalSeed);

    // With start and end equal at (10, 0), the velocity range is inactive.
    e->velocity->set(10, 0);
    e->start();
    e->update(0);
    EXPECT_FALSE(p->velocityRange->active);  // start and end (10, 0)
}

// A fixed launch angle of 90 with a fixed speed of 100 makes no draw. The velocity is computed
// into the emitter's own _point, so no point is taken from the pool. y is sin(π/2) × 100 = 100,
// and x is cos(π/2) × 100, a tiny non-zero value.
TEST_F(EmitterTest, CircleWithFixedAngleAndSpeedWritesIntoItsOwnPoint) {
    auto e = emitterOf(3);
    e->launchAngle->set(90);
    e->speed->set(100);
    auto point = e->_point;
    // The pool count is read before the launch, to show that the launch takes no point from the
    // pool.
    const int pooled = OrbPoint::pool().count();
    e->start();
    e->update(0);
    for (const auto& p : e->members) {
        EXPECT_EQ(p->velocity->x, std::cos(std::numbers::pi / 2) * 100);
        EXPECT_EQ(p->velocity->y, 100);
        EXPECT_FALSE(p->velocityRange->active);
    }
    EXPECT_EQ(e->_point, point);
    EXPECT_EQ(OrbPoint::pool().count(), pooled);
    EXPECT_EQ(OrbG::random->internalSeed, 42);  // nothing drawn at all
}

// With every setting inactive, the only draws are x, then y, in the 10 × 10 rectangle. The
// particle keeps its own lifespan and angle, and every range it holds stays inactive.
TEST_F(EmitterTest, EverySettingInactiveDrawsOnlyThePosition) {
    auto e = emitterOf(1, 0, 0);
    e->width = 10;
    e->height = 10;
    auto& p = e->members[0];
    p->lifespan = 7;
    p->angle = 33;
    for (auto* b : {&e->velocity, &e->scale, &e->drag, &e->acceleration}) (*b)->active = false;
    for (auto* b : {&e->speed, &e->angularAcceleration, &e->angularDrag, &e->angularVelocity, &e->angle,
                    &e->alpha, &e->elasticity})
        (*b)->active = false;
    e->lifespan->active = false;
    e->color->active = false;
    e->start();
    e->update(0);
    auto ref = OrbRandom::make(42);
    EXPECT_EQ(p->x, ref->float_(0, 10));
    EXPECT_EQ(p->y, ref->float_(0, 10));
    EXPECT_EQ(OrbG::random->internalSeed, ref->internalSeed);
    EXPECT_EQ(p->lifespan, 7);  // kept
    EXPECT_EQ(p->angle, 33);
    EXPECT_EQ(p->velocity->x, 0);  // from reset
    EXPECT_FALSE(p->velocityRange->active || p->angularVelocityRange->active || p->scaleRange->active ||
                 p->alphaRange->active || p->colorRange->active || p->dragRange->active ||
                 p->accelerationRange->active || p->elasticityRange->active);
}

// An explosion launches all five members in one update, stops emitting and then waits. The emitter
// and its members die only on the update that takes the timer above 3: 3 s exactly is not enough,
// and 3.5 s is.
TEST_F(EmitterTest, AnExplosionLaunchesEveryMemberThenTheEmitterWaitsAndKillsItself) {
    auto e = emitterOf(5);
    e->start();
    e->update(1);
    EXPECT_EQ(emitsOf(*e), 5);
    EXPECT_FALSE(e->emitting);
    EXPECT_TRUE(e->_waitForKill);
    e->update(1);
    e->update(1);
    EXPECT_TRUE(e->exists);  // 2 s waited
    e->update(1);
    EXPECT_EQ(e->_timer, 3);  // not above 3 yet
    EXPECT_TRUE(e->exists);
    e->update(0.5);
    EXPECT_FALSE(e->exists);
    EXPECT_FALSE(e->alive);
    for (const auto& p : e->members) EXPECT_FALSE(p->exists);
    EXPECT_EQ(emitsOf(*e), 5);
}

// Each explosion launches the next members in turn: the first 40 take members 0 to 39. Two starts
// before one update add up to 80 launches, giving 120 in all. A quantity of 500 is capped at the
// 200 members, each launched once, giving 320 in all with member 0 launched a second time.
TEST_F(EmitterTest, ExplosionsTakeTheNextMembersInTurnAndOrdersAddUp) {
    auto e = emitterOf(200);
    e->start(true, 0.1, 40);
    e->update(0.1);
    EXPECT_EQ(emitsOf(*e), 40);
    EXPECT_EQ(e->members[39]->emits, 1);
    EXPECT_EQ(e->members[40]->emits, 0);
    e->start(true, 0.1, 40);
    e->start(true, 0.1, 40);
    e->update(0.1);
    EXPECT_EQ(emitsOf(*e), 120);
    EXPECT_EQ(e->members[119]->emits, 1);
    e->start(true, 0.1, 500);  // more than the members: each once
    e->update(0.1);
    EXPECT_EQ(emitsOf(*e), 320);
    EXPECT_EQ(e->members[0]->emits, 2);

    // An emitter with no members still moves to waiting for kill after its explosion.
    auto empty = Emitter::make(0, 0, 0);
    empty->start();
    empty->update(0.1);
    EXPECT_TRUE(empty->members.empty());
    EXPECT_TRUE(empty->_waitForKill);
}

// A stream with a frequency of 0.1 s, updated at one 60th of a second, launches every six updates
// from update 7. It stops after its quantity of 10 and then waits for kill.
TEST_F(EmitterTest, StreamLaunchTiming) {
    auto e = emitterOf(200);
    e->start(false, 0.1, 10);
    std::vector<int> launchUpdates;
    for (int update = 1; update <= 70; ++update) {
        const int before = emitsOf(*e);
        e->update(1.0 / 60);
        if (emitsOf(*e) != before) launchUpdates.push_back(update);
    }
    EXPECT_EQ(launchUpdates, (std::vector<int>{7, 13, 19, 25, 31, 37, 43, 49, 55, 61}));
    EXPECT_FALSE(e->emitting);
    EXPECT_TRUE(e->_waitForKill);

    // With a frequency of 0.01 s, a 1/60 s update launches at most 2 particles, and the total
    // still stops at the quantity of 25.
    auto fast = emitterOf(200);
    fast->start(false, 0.01, 25);
    int most = 0;
    for (int update = 0; update < 40; ++update) {
        const int before = emitsOf(*fast);
        fast->update(1.0 / 60);
        most = std::max(most, emitsOf(*fast) - before);
    }
    EXPECT_EQ(most, 2);
    EXPECT_EQ(emitsOf(*fast), 25);

    // A frequency of 0 with a quantity of 0 launches exactly one particle per update, whatever the
    // elapsed time, and never stops emitting.
    auto each = emitterOf(200);
    each->start(false, 0, 0);  // one per update, without end
    for (double elapsed : {0.0, 5.0, 0.001}) each->update(elapsed);
    EXPECT_EQ(emitsOf(*each), 3);
    EXPECT_TRUE(each->emitting);
}

// A lifespan of 0 leaves the particles' velocity and angular velocity ranges inactive, and the
// emitter waits without end. kill ends the wait and kills the members. A later start makes the
// emitter exist again but does not make it alive.
TEST_F(EmitterTest, ALifespanOfZeroWaitsForEverAndKillStopsEverything) {
    auto e = emitterOf(3);
    e->lifespan->set(0);
    e->start();
    e->update(0.1);
    for (const auto& p : e->members) {
        EXPECT_FALSE(p->velocityRange->active);
        EXPECT_FALSE(p->angularVelocityRange->active);
    }
    for (int i = 0; i < 100; ++i) e->update(1);
    EXPECT_TRUE(e->exists);
    EXPECT_TRUE(e->_waitForKill);
    e->kill();
    EXPECT_FALSE(e->exists);
    EXPECT_FALSE(e->_waitForKill);
    for (const auto& p : e->members) EXPECT_FALSE(p->exists);
    e->start();  // alive stays false; start only makes it exist again
    EXPECT_TRUE(e->exists);
    EXPECT_FALSE(e->alive);
}

// With no loaded particles, a stream adds a new member for each launch, so the group has 2 members
// after two updates. Once a member is dead, the next launch reuses it instead of growing the
// group.
TEST_F(EmitterTest, AStreamWithoutLoadedParticlesGrowsItsGroup) {
    auto e = Emitter::make(0, 0, 0);
    e->start(false, 0, 0);
    e->update(0.1);
    e->update(0.1);
    EXPECT_EQ(e->length, 2);
    e->members[0]->kill();
    e->update(0.1);  // the dead one is reused
    EXPECT_EQ(e->length, 2);
}

// Loading without animation fills the group up to its maximum size with dead particles and makes
// no draw. An animated graphic draws one frame from 0 to 3 per particle. With blit rendering and 8
// rotations, the rotated loader is used with frame -1.
TEST_F(EmitterTest, LoadingDrawsAFrameOnlyForMultipleFrames) {
    auto e = Emitter::make();
    e->loadParticles(std::string("spark.png"), 3, 0);
    EXPECT_EQ(e->maxSize, 3);
    EXPECT_EQ(e->length, 3);
    EXPECT_EQ(e->members[0]->loaded, "spark.png");
    EXPECT_FALSE(e->members[0]->exists);
    EXPECT_EQ(OrbG::random->internalSeed, 42);

    auto m = Emitter::make();
    m->loadParticles(std::string("sheet.png"), 2, 0, true);
    auto ref = OrbRandom::make(42);
    for (const auto& p : m->members) {
        EXPECT_EQ(p->loaded, "sheet.png animated");
        EXPECT_EQ(p->animation->frameIndex, ref->int_(0, 3));
    }
    EXPECT_EQ(OrbG::random->internalSeed, ref->internalSeed);

    const bool blit = OrbG::renderBlit;
    OrbG::renderBlit = true;
    auto r = Emitter::make();
    r->loadParticles(std::string("spark.png"), 1, 8);
    EXPECT_EQ(r->members[0]->loaded, "spark.png rotated 8 -1");
    OrbG::renderBlit = blit;
}

// Destroy puts _point and the min and max points of the start and end of the velocity, scale, drag
// and acceleration settings back in the pool. It nulls the settings, empties the group and kills
// the former members.
TEST_F(EmitterTest, DestroyReturnsThePointsAndDropsTheSettings) {
    auto e = emitterOf(2);
    std::vector<OrbPointRef> points{e->_point};
    for (const auto& b : {e->velocity, e->scale, e->drag, e->acceleration})
        points.insert(points.end(), {b->start->min, b->start->max, b->end->min, b->end->max});
    auto member = e->members[0];
    e->destroy();
    for (const auto& p : points) EXPECT_TRUE(p->_inPool);
    EXPECT_EQ(e->velocity, nullptr);
    EXPECT_EQ(e->lifespan, nullptr);
    EXPECT_EQ(e->_point, nullptr);
    EXPECT_TRUE(e->members.empty());
    EXPECT_FALSE(member->exists);
}
