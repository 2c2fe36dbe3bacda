// Frame animations: playing order, loops, timing, ends and restarts; and the
// pre-rotated animation's choice of frame by angle.
#include "orb/animation/OrbAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orb/animation/OrbPrerotatedAnimation.h"
#include "runtime/Exception.h"
#include "tests/orb/animation/AnimationFixture.h"

using orb::animation::OrbAnimation;
using orb::animation::OrbPrerotatedAnimation;

namespace {

class Animation : public AnimationFixture {};

TEST_F(Animation, PlayingOrderForEachLoopAndDirection) {
    struct Case {
        bool looped;
        int loopPoint;
        bool reversed;
        std::vector<int> positions;  // after play, then after each step
    };
    for (const Case& c :
         {Case{true, 0, false, {0, 1, 2, 0, 1, 2, 0}}, Case{true, 1, false, {0, 1, 2, 1, 2, 1}},
          Case{true, 0, true, {2, 1, 0, 2, 1, 0}}, Case{true, 1, true, {2, 1, 2, 1, 2}},
          Case{false, 0, false, {0, 1, 2, 2, 2}}, Case{false, 0, true, {2, 1, 0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.looped << " " << c.loopPoint << " " << c.reversed);
        anim->add("a", list({4, 5, 6}), 10, c.looped);
        anim->play(std::nullopt);
        anim->play("a", true, c.reversed);
        auto a = current();
        a->loopPoint = c.loopPoint;
        finishes.clear();
        std::vector<int> seen{a->curFrame};
        for (std::size_t i = 1; i < c.positions.size(); ++i) {
            a->update(0.11);
            seen.push_back(a->curFrame);
        }
        EXPECT_EQ(seen, c.positions);
        EXPECT_EQ(sprite->animation->frameIndex, (*a->frames)[std::size_t(a->curFrame)]);
        // An unlooped animation reports its end once, and later updates do nothing.
        EXPECT_EQ(finishes.size(), c.looped ? 0u : 1u);
        EXPECT_EQ(a->finished, !c.looped);
    }
}

TEST_F(Animation, TimerStepsOnlyWhenStrictlyPastTheDelayAndCarriesTheRest) {
    anim->add("a", list({0, 1, 2, 3, 4, 5, 6, 7}), 10);
    anim->play("a");
    auto a = current();
    a->update(0.1);  // exactly one delay: no step
    EXPECT_EQ(a->curFrame, 0);
    a->_frameTimer = 0;
    calls.clear();
    a->update(0.35);  // three frames in one update, each reported
    EXPECT_EQ(a->curFrame, 3);
    EXPECT_NEAR(a->_frameTimer, 0.05, 1e-9);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].index, 1);
    EXPECT_EQ(calls[2].index, 3);
    EXPECT_EQ(calls[2].name, "a");
    EXPECT_EQ(calls[2].frame, 3);
}

TEST_F(Animation, FrameRateZeroShowsTheStartFrameAndFinishesAtOnce) {
    for (double rate : {0.0, -5.0}) {
        anim->add("still", list({3, 4, 5}), rate);
        finishes.clear();
        anim->play("still", true, false, 1);
        auto a = current();
        EXPECT_EQ(a->delay, 0);
        EXPECT_TRUE(a->finished);
        EXPECT_EQ(sprite->animation->frameIndex, 4);
        EXPECT_EQ(finishes.size(), 2u);  // once from the frame, once from play
        a->update(10);
        EXPECT_EQ(a->curFrame, 1);
    }
    // A rate dropped to 0 while playing keeps the frame, unfinished, and stops it moving.
    anim->add("run", list({0, 1, 2}), 10);
    anim->play("run");
    current()->update(0.15);
    current()->set_frameRate(0);
    current()->update(5);
    EXPECT_EQ(current()->curFrame, 1);
    EXPECT_FALSE(current()->finished);
}

TEST_F(Animation, StartPositionsResumeAndRestart) {
    anim->add("a", list({0, 1, 2}), 10);
    anim->play("a", false, false, 10);
    EXPECT_EQ(current()->curFrame, 2);
    anim->play("a", true, true, 10);
    EXPECT_EQ(current()->curFrame, 0);
    for (int i = 0; i < 20; ++i) {
        anim->play("a", true, false, -1);
        EXPECT_GE(current()->curFrame, 0);
        EXPECT_LE(current()->curFrame, 2);
    }
    // Playing again in the same direction resumes: position and timer stay.
    anim->play("a", true);
    current()->update(0.15);
    calls.clear();
    anim->play("a");
    EXPECT_EQ(current()->curFrame, 1);
    EXPECT_NEAR(current()->_frameTimer, 0.05, 1e-9);
    EXPECT_TRUE(calls.empty());
    // The other direction restarts from the last position.
    anim->play("a", false, true);
    EXPECT_EQ(current()->curFrame, 2);
    // Stop, then play: a restart from the start.
    current()->stop();
    EXPECT_TRUE(current()->paused);
    anim->play("a", false, true);
    EXPECT_EQ(current()->curFrame, 2);
    EXPECT_EQ(current()->_frameTimer, 0);
    current()->update(0.15);
    current()->restart();
    EXPECT_EQ(current()->curFrame, 2);  // still reversed
}

TEST_F(Animation, OutOfRangePositions) {
    anim->add("a", list({5, 6, 7}), 10, false);
    anim->play("a");
    auto a = current();
    a->set_curFrame(-1);  // before the start: random
    EXPECT_GE(a->curFrame, 0);
    EXPECT_LE(a->curFrame, 2);
    a->set_curFrame(5);  // past the end of an unlooped animation
    EXPECT_EQ(a->curFrame, 2);
    EXPECT_TRUE(a->finished);
    finishes.clear();
    a->set_curFrame(1);  // an ended animation reports its end again
    EXPECT_EQ(finishes.size(), 1u);
    // A position outside the list (a loop point beyond it) reads frame index 0.
    a->looped = true;
    a->finished = false;
    EXPECT_EQ(a->set_curFrame(7), 7);
    EXPECT_EQ(a->curIndex, 0);
}

TEST_F(Animation, NewAnimationIsFinishedAndPaused) {
    auto a = OrbAnimation::make(anim.get(), "x", list({1}));
    EXPECT_TRUE(a->finished);
    EXPECT_TRUE(a->paused);
    EXPECT_EQ(a->frameRate, 0);
    EXPECT_EQ(a->delay, 0);
    EXPECT_TRUE(a->looped);
    a->destroy();
    EXPECT_EQ(a->frames, nullptr);
    EXPECT_EQ(a->parent, nullptr);
}

TEST_F(Animation, PrerotatedFrameAroundTheCutPoints) {
    auto p = OrbPrerotatedAnimation::make(nullptr, 10.0);
    EXPECT_EQ(p->rotations, 36);
    EXPECT_EQ(p->name, "prerotated_animation");
    struct Case {
        double angle;
        int index;
    };
    for (const Case& c :
         {Case{4.9, 0}, Case{5, 1}, Case{14.99, 1}, Case{15, 2}, Case{355, 0}, Case{354.9, 35}, Case{-5, 0},
          Case{-0.5, 0}, Case{-5.5, 35}, Case{725, 1}, Case{360, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.angle);
        p->set_angle(c.angle);
        EXPECT_EQ(p->curIndex, c.index);
        EXPECT_EQ(p->angle, c.angle);
    }
    p->set_angle(15);
    EXPECT_THROW(p->set_angle(std::numeric_limits<double>::quiet_NaN()), runtime::Exception);
    EXPECT_EQ(p->curIndex, 2);  // nothing changed
    EXPECT_EQ(p->angle, 15);
    try {
        p->set_angle(std::nan(""));
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "angle must not be NaN");
    }
}

TEST_F(Animation, PrerotatedWithNoRotationsRaisesModByZero) {
    auto p = OrbPrerotatedAnimation::make(nullptr, 800.0);
    EXPECT_EQ(p->rotations, 0);
    try {
        p->set_angle(30);
        FAIL() << "no error";
    } catch (const runtime::Exception& e) {
        EXPECT_STREQ(e.what(), "Mod by 0 Error.");
    }
    EXPECT_EQ(p->curIndex, 0);
    EXPECT_EQ(p->angle, 0);
}

TEST_F(Animation, PrerotatedChangesTheSpritesFrameOnlyOnAChange) {
    sprite->bakedRotationAngle = 45;
    anim->createPrerotated();
    calls.clear();
    sprite->set_angle(10);  // still rotation 0
    EXPECT_TRUE(calls.empty());
    sprite->set_angle(95);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(anim->frameIndex, 2);
    EXPECT_EQ(sprite->frame, sprite->frames->frames[2]);
}

}  // namespace
