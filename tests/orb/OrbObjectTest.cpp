/*
 * Checks OrbObject's frame step and its helpers against fixed numbers. Objects come from make(),
 * which runs the most derived setter and initVars overrides while the base is still being built.
 * The motion tests trace one update: last takes the old position, then each axis gets half its
 * velocity change, is moved, and gets the other half, in the order angle, x, y. The remaining
 * tests cover path updates, screen placement through a 100 × 80 camera, point overlap, health,
 * reset, solidity, destroy and reflected writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/math/OrbCallbackPoint.h"
#include "orb/path/OrbPath.h"
#include "runtime/Construct.h"
#include "runtime/Reflect.h"
#include "tests/orb/math/VelocityRule.h"

using orb::OrbObject;
using orb::math::OrbPoint;

namespace {
// An object whose overrides record the construction order: they must run
// while the base is still being constructed.
struct Traced : OrbObject {
    ORB_CLASS(Traced, OrbObject)
    double set_x(double v) override {
        // Records each call so the construction test can see that the base's setter runs through
        // this override before initVars.
        log.push_back("x");
        // Doubles the value, so make(3, 4) leaves x at 6 and proves this override ran.
        return OrbObject::set_x(v * 2);
    }
    void initVars() override {
        log.push_back("initVars");
        OrbObject::initVars();
    }
    // Read by the construction test for the order of overridden calls.
    std::vector<std::string> log;
};

// Counts update calls so a test can tell whether the object drove its path.
struct CountingPath : orb::path::OrbPath {
    ORB_CLASS(CountingPath, orb::path::OrbPath)
    void update(double) override { ++updates; }
    int updates = 0;
};

// A 100 × 80 camera at the origin. The scroll arguments shift what the screen tests see.
std::shared_ptr<orb::OrbCamera> camera(double scrollX = 0, double scrollY = 0) {
    auto c = orb::OrbCamera::make(0, 0, 100, 80);
    c->scroll->set(scrollX, scrollY);
    return c;
}
}  // namespace

TEST(OrbObject, ConstructionRunsTheMostDerivedOverrides) {
    auto t = Traced::make(3, 4);
    // set_x comes before initVars.
    EXPECT_EQ(t->log, (std::vector<std::string>{"x", "initVars"}));
    EXPECT_EQ(t->x, 6);
    // last is copied after the setters ran, so it holds the doubled 6 and not the 3 that was
    // passed.
    EXPECT_EQ(t->last->x, 6);  // last is taken after the setters
    EXPECT_EQ(t->orbType, 1);
    EXPECT_EQ(t->maxVelocity->x, 10000);
    EXPECT_EQ(t->scrollFactor->x, 1);
    EXPECT_EQ(t->allowCollisions, 0x1111);
}

// Each case is one x-axis step starting from x = 10. The object moves by the mean of its velocity
// before and after the step, times elapsed: 0.5 × (0 + 100) gives 50, and 50 × 0.5 = 12.5.
TEST(OrbObject, MotionTable) {
    struct Case {
        double v, a, d, max, elapsed;
        double wantV, wantDx;
    } cases[] = {
        {30, 0, 100, 10000, 1, 0, 15},      // drag never reverses; mean of 30 and 0
        {0, 100, 0, 10000, 0.5, 50, 12.5},  // from rest
        {0, 200, 0, 50, 1, 50, 25},         // clamped at 50: mean of 0 and 50
        {0, 200, 0, 0, 1, 200, 100},        // max 0: no limit
    };
    // A fresh object for each case, so no state carries over from the case before.
    for (auto c : cases) {
        auto o = OrbObject::make(10, 0);
        o->velocity->set(c.v, 0);
        o->acceleration->set(c.a, 0);
        o->drag->set(c.d, 0);
        // Only the x limit varies here. The y limit is set anyway, since y does not move.
        o->maxVelocity->set(c.max, 10000);
        o->update(c.elapsed);
        EXPECT_DOUBLE_EQ(o->velocity->x, c.wantV) << c.v << " " << c.a;
        EXPECT_DOUBLE_EQ(o->x - 10, c.wantDx) << c.v << " " << c.a;
        // last holds the position from before the step, not the one it moved to.
        EXPECT_EQ(o->last->x, 10);
    }
}

TEST(OrbObject, AngularMotionAndMovesFlag) {
    auto o = OrbObject::make();
    o->angularAcceleration = 90;
    // One second at 90 of angular acceleration: the velocity goes from 0 to 90, and the angle
    // moves by their mean, 45.
    o->update(1);
    EXPECT_DOUBLE_EQ(o->angularVelocity, 90);
    EXPECT_DOUBLE_EQ(o->angle, 45);

    auto still = OrbObject::make(5, 5);
    still->velocity->set(100, 100);
    still->touching = 0x1111;
    // With moves off, update skips motion. setPosition still places the object, and last follows
    // it even with no motion.
    still->set_moves(false);
    still->setPosition(7, 8);
    still->update(1);
    EXPECT_EQ(still->x, 7);
    EXPECT_EQ(still->last->x, 7);
    // The velocity is left as set, because motion was never computed.
    EXPECT_EQ(still->velocity->x, 100);
    // touching is passed to wasTouching and cleared on every update, whether or not the object
    // moves.
    EXPECT_EQ(still->wasTouching, 0x1111);
    EXPECT_EQ(still->touching, 0);
}

// An update moves an object exactly as the three steps of the rule do (half
// the velocity change, the move, the other half; angle, then x, then y), to
// the bit, for every combination of edge values on each axis and elapsed
// times that are ordinary, zero, infinite or NaN.
TEST(OrbObject, MotionMatchesTheRuleOverEdgeValues) {
    const auto values = orbtest::motionEdgeValues();
    // One object for every combination. Each field the update reads is set again below, so nothing
    // leaks from the combination before.
    auto o = OrbObject::make();
    int mismatches = 0;
    // Elapsed times: a 60th of a second, zero, and two values taken from the edge list.
    for (double e : {1.0 / 60, 0.0, values[9], values[11]})
        for (double v : values)
            for (double a : values)
                for (double d : values)
                    for (double max : values) {
                        o->angularVelocity = v;
                        o->angularAcceleration = a;
                        o->angularDrag = d;
                        o->maxAngular = max;
                        // Starts from negative zero, so the sign of a zero result is checked
                        // against the rule as well.
                        o->set_angle(-0.0);
                        o->velocity->set(v, v);
                        o->acceleration->set(a, a);
                        o->drag->set(d, d);
                        o->maxVelocity->set(max, max);
                        // x starts at 10 and y at negative zero, to check both a plain start and a
                        // signed zero.
                        o->setPosition(10, -0.0);
                        o->update(e);

                        // The rule on one axis from (velocity, position).
                        const auto step = [&](double vel, double pos, bool angleAxis, double& velOut,
                                              double& posOut) {
                            // Half of the velocity change the rule gives for this axis, using the
                            // shared a, d and max of this combination.
                            const double half = 0.5 * (orbtest::velocityRule(vel, a, d, max, e) - vel);
                            vel = vel + half;
                            // The position moves by the velocity after the first half. Both
                            // branches use that value and differ only in whether the position is
                            // written before or after the second half.
                            const double moved = vel;
                            if (angleAxis) posOut = pos + vel * e;
                            vel = vel + half;
                            if (!angleAxis) posOut = pos + moved * e;
                            velOut = vel;
                        };
                        double wantAv, wantAngle, wantVx, wantX, wantVy, wantY;
                        // All three axes start from velocity v, because the object's angular, x
                        // and y inputs were all set alike.
                        step(v, -0.0, true, wantAv, wantAngle);
                        step(v, 10, false, wantVx, wantX);
                        step(v, -0.0, false, wantVy, wantY);
                        const bool same =
                            orbtest::sameNumber(o->angularVelocity, wantAv) &&
                            orbtest::sameNumber(o->angle, wantAngle) &&
                            orbtest::sameNumber(o->velocity->x, wantVx) && orbtest::sameNumber(o->x, wantX) &&
                            orbtest::sameNumber(o->velocity->y, wantVy) && orbtest::sameNumber(o->y, wantY) &&
                            o->last->x == 10 && orbtest::sameNumber(o->last->y, -0.0);
                        if (same) continue;
                        // Every mismatch is counted, but only the first ten are reported so the
                        // output stays readable.
                        if (++mismatches <= 10)
                            ADD_FAILURE()
                                << "v " << v << " a " << a << " drag " << d << " max " << max << " elapsed "
                                << e << ": angular " << o->angularVelocity << " angle " << o->angle << " vx "
                                << o->velocity->x << " x " << o->x << " vy " << o->velocity->y << " y "
                                << o->y << "; want " << wantAv << " " << wantAngle << " " << wantVx << " "
                                << wantX << " " << wantVy << " " << wantY;
                    }
    EXPECT_EQ(mismatches, 0);
}

namespace {
// An object that logs every setter the motion step calls, its own and those
// of its motion points.
struct SetterLog : OrbObject {
    ORB_CLASS(SetterLog, OrbObject)
    double set_x(double v) override {
        // std::to_string prints six decimals, which is the form the expected log strings use.
        log.push_back("x=" + std::to_string(v));
        return OrbObject::set_x(v);
    }
    double set_y(double v) override {
        log.push_back("y=" + std::to_string(v));
        return OrbObject::set_y(v);
    }
    double set_angle(double v) override {
        log.push_back("angle=" + std::to_string(v));
        return OrbObject::set_angle(v);
    }
    std::vector<std::string> log;
};

// Makes a callback that logs a name with both coordinates of the point at the time of the call. It
// holds log by reference, so the log must outlive the point.
orb::math::OrbCallbackPoint::Callback logTo(std::vector<std::string>& log, std::string what) {
    return [&log, what](std::shared_ptr<orb::math::OrbBasePoint> p) {
        log.push_back(what + "=" + std::to_string(p->x) + "," + std::to_string(p->y));
    };
}
}  // namespace

// A step calls every setter it calls when something moves, also for values
// that stay as they were (motion all zero), so overridden setters and
// callback points see the same calls whatever the values.
TEST(OrbObject, MotionStepCallsEverySetterEveryTime) {
    // Runs twice: once with motion and once all zero. The logged calls must be the same apart from
    // their values.
    for (const bool still : {false, true}) {
        auto o = SetterLog::make(10, 20);
        auto& log = o->log;
        // Replaces last with a callback point so that every write to it is logged, one entry each
        // for x, for y and for both.
        o->last =
            orb::math::OrbCallbackPoint::make(logTo(log, "last.x"), logTo(log, "last.y"), logTo(log, "last"));
        o->velocity =
            orb::math::OrbCallbackPoint::make(logTo(log, "vel.x"), logTo(log, "vel.y"), logTo(log, "vel"));
        // Moving case: vx 4, ax 2, angular velocity 8, one second.
        if (!still) {
            o->velocity->x = 4;
            o->acceleration->set(2, 0);
            o->angularVelocity = 8;
        }
        // Drops the entries made while setting up, so only the update's own calls are compared.
        log.clear();
        o->update(1);
        // Moving trace: the angle becomes 0 + 8 = 8. The rule takes vx to 4 + 2 = 6, so each half
        // adds 1: vx 5, then 6. x moves by the first-half velocity, 10 + 5 = 15. last.x is logged
        // while last.y is still 0, which is why that entry shows 10,0.
        const std::vector<std::string> want = still ? std::vector<std::string>{"last.x=10.000000,0.000000",
                                                                               "last.y=10.000000,20.000000",
                                                                               "last=10.000000,20.000000",
                                                                               "angle=0.000000",
                                                                               "vel.x=0.000000,0.000000",
                                                                               "vel.x=0.000000,0.000000",
                                                                               "x=10.000000",
                                                                               "vel.y=0.000000,0.000000",
                                                                               "vel.y=0.000000,0.000000",
                                                                               "y=20.000000"}
                                                    : std::vector<std::string>{"last.x=10.000000,0.000000",
                                                                               "last.y=10.000000,20.000000",
                                                                               "last=10.000000,20.000000",
                                                                               "angle=8.000000",
                                                                               "vel.x=5.000000,0.000000",
                                                                               "vel.x=6.000000,0.000000",
                                                                               "x=15.000000",
                                                                               "vel.y=6.000000,0.000000",
                                                                               "vel.y=6.000000,0.000000",
                                                                               "y=20.000000"};
        EXPECT_EQ(log, want) << (still ? "still" : "moving");
    }
}

TEST(OrbObject, PathUpdatedOnlyWhenActive) {
    auto o = OrbObject::make();
    auto p = std::make_shared<CountingPath>();
    // A new path starts inactive, so the first update must not reach it.
    o->path = p;
    o->update(0.1);
    EXPECT_EQ(p->updates, 0);
    p->active = true;
    o->update(0.1);
    EXPECT_EQ(p->updates, 1);
}

TEST(OrbObject, ScreenPositionFloorsBeforeScroll) {
    // x 10.7 with pixel-perfect position is floored to 10, then the camera's scroll of 0.5 is
    // taken off: 9.5.
    auto o = OrbObject::make(10.7, 0);
    o->pixelPerfectPosition = true;
    auto c = camera(0.5, 0);
    // nullptr asks for a new point. The second call reuses p.
    auto p = o->getScreenPosition(nullptr, c);
    EXPECT_DOUBLE_EQ(p->x, 9.5);
    // With a scroll factor of 0 on x, the scroll no longer applies, and only the floored 10 is
    // left.
    o->scrollFactor->set(0, 1);
    o->getScreenPosition(p, c);
    EXPECT_DOUBLE_EQ(p->x, 10);
}

// The camera spans 0 to 100. An object that only touches an edge, like -10 to 0 or 100 to 110, is
// off screen. Overlapping by half a pixel, as with -9.5 to 0.5, is on.
TEST(OrbObject, IsOnScreenEdgesAreStrict) {
    auto c = camera();
    struct Case {
        double x, w;
        bool on;
    } cases[] = {{-10, 10, false}, {100, 10, false}, {-9.5, 10, true}, {99.5, 10, true}};
    for (auto k : cases) {
        auto o = OrbObject::make(k.x, 10, k.w, 10);
        EXPECT_EQ(o->isOnScreen(c), k.on) << k.x;
    }
}

TEST(OrbObject, OverlapsPointWorldAndScreen) {
    // The rectangle covers 10 to 15 and 20 to 25. The cases show the left and top edges count as
    // inside, and the right and bottom edges do not.
    auto o = OrbObject::make(10, 20, 5, 5);
    struct Case {
        double x, y;
        bool in;
    } cases[] = {{10, 20, true}, {15, 20, false}, {10, 25, false}, {14.9, 24.9, true}};
    for (auto k : cases) EXPECT_EQ(o->overlapsPoint(OrbPoint::weak(k.x, k.y)), k.in) << k.x << "," << k.y;

    auto c = camera(100, 0);
    o->scrollFactor->set(0, 0);  // a HUD object: drawn where it is
    auto w = OrbPoint::weak(112, 22);
    // In screen space, the point less the scroll of 100 is (12, 22), which falls inside the
    // object's unscrolled 10 to 15.
    EXPECT_TRUE(o->overlapsPoint(w, true, c));
    // A weak point goes back to the pool once the call has used it.
    EXPECT_TRUE(w->_inPool);
}

TEST(OrbObject, HurtResetAndSolid) {
    auto o = OrbObject::make();
    // Negative damage heals: health goes from its default up to 2.
    o->hurt(-1);
    EXPECT_EQ(o->health, 2);
    // Damage that takes health to zero kills the object, so it no longer exists.
    o->hurt(2);
    EXPECT_FALSE(o->exists);
    o->velocity->set(5, 5);
    o->acceleration->set(1, 1);
    // reset revives the object, moves last to the new place and zeroes the velocity, but leaves
    // the acceleration as it was.
    o->reset(30, 40);
    EXPECT_TRUE(o->alive && o->exists);
    EXPECT_EQ(o->last->x, 30);
    EXPECT_EQ(o->velocity->x, 0);
    EXPECT_EQ(o->acceleration->x, 1);
    // With no arguments, setPosition goes to (0, 0).
    o->setPosition();
    EXPECT_EQ(o->x, 0);
    EXPECT_EQ(o->y, 0);
    // set_solid(true) sets all four direction flags, whatever subset was there before. false
    // clears them all.
    o->set_allowCollisions(0x0011);
    o->set_solid(true);
    EXPECT_EQ(o->allowCollisions, 0x1111);
    o->set_solid(false);
    EXPECT_EQ(o->allowCollisions, 0);
}

TEST(OrbObject, DestroyReturnsPointsToThePool) {
    auto o = OrbObject::make();
    // References kept so the pool flag can be checked after the object lets go of these points.
    auto v = o->velocity;
    auto r = o->_rect;
    o->destroy();
    EXPECT_EQ(o->velocity, nullptr);
    EXPECT_EQ(o->_rect, nullptr);
    EXPECT_TRUE(v->_inPool);
    EXPECT_TRUE(r->_inPool);
    EXPECT_FALSE(o->exists);
    // Must return without touching the released points.
    o->update(1);  // a destroyed object is not moved again, and nothing breaks
}

TEST(OrbObject, ToStringAndNamedWrites) {
    auto o = OrbObject::make(10, 20, 16, 16);
    EXPECT_EQ(o->toString(), "(x: 10 | y: 20 | w: 16 | h: 16 | visible: true | velocity: (x: 0 | y: 0))");
    auto t = Traced::make(0, 0);
    // A reflected field write goes through the overridden setter, so 5 becomes 10.
    runtime::Reflect::setField(runtime::Dynamic::instance(t), "x", 5.0);
    EXPECT_EQ(t->x, 10);  // through the override
    // A dotted name reads a field of a nested point.
    EXPECT_EQ(runtime::Reflect::number(runtime::Dynamic::instance(t), "velocity.x"), 0);
}
