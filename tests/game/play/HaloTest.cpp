// A halo: its sheet, spin and gold tint, its flight to the right until it has
// left the screen, and its weave along a motion function, which revive clears.
#include "game/play/Halo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PlayerFixture.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbPoint.h"

namespace {

using game::Halo;

// Adds nothing to PlayerFixture; each test builds its halo with Halo::make.
class HaloTest : public PlayerFixture {};

// A linear motion function keeps the weave easy to trace: at motion time 2 the offset is 20, at
// time 3 it is 30.
double wave(double t) { return 10 * t; }

TEST_F(HaloTest, ASpinningGoldRingOfFiveFrames) {
    auto halo = Halo::make();
    EXPECT_EQ(halo->numFrames, 5);
    EXPECT_DOUBLE_EQ(halo->width, 50);
    EXPECT_DOUBLE_EQ(halo->height, 50);
    EXPECT_DOUBLE_EQ(halo->x, 0);
    EXPECT_DOUBLE_EQ(halo->y, 0);
    auto spin = halo->animation->getByName("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(*spin->frames, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_DOUBLE_EQ(spin->frameRate, 24);
    EXPECT_TRUE(spin->looped);
    EXPECT_EQ(halo->animation->_curAnim, spin) << "playing from the start";
    EXPECT_FALSE(spin->paused);
    EXPECT_DOUBLE_EQ(halo->colorTransform->redOffset, 200);
    EXPECT_DOUBLE_EQ(halo->colorTransform->greenOffset, 124);
    EXPECT_DOUBLE_EQ(halo->colorTransform->blueOffset, -200);
    EXPECT_DOUBLE_EQ(halo->colorTransform->alphaOffset, 0);
    EXPECT_FALSE(halo->motionFunction);
    // A second of spinning shows every frame in turn and comes round again.
    int frames = 0;
    int last = halo->animation->frameIndex;
    // Sixty updates of 1/60 s make one second; at 24 frames a second that is about 24 frame
    // changes, and the bound of 23 leaves room for rounding in the accumulated time.
    for (int i = 0; i < 60; ++i) {
        halo->update(1.0 / 60);
        if (halo->animation->frameIndex != last) ++frames;
        last = halo->animation->frameIndex;
    }
    EXPECT_GE(frames, 23);
}

TEST_F(HaloTest, FliesRightUntilItIsPastTheEdgeByItsWidth) {
    auto halo = Halo::make();
    halo->velocity->set(1280, 0);
    halo->setPosition(1900, 300);
    // The time steps are powers-of-two fractions, so 1280 px/s gives exact sums: 1280 × 0.015625 =
    // 20, taking x from 1900 to 1920.
    halo->update(0.015625);  // 20 px
    EXPECT_DOUBLE_EQ(halo->x, 1920);
    EXPECT_DOUBLE_EQ(halo->y, 300);
    EXPECT_TRUE(halo->alive);
    // Exactly at W + width it is still on its way.
    halo->update(0.0390625);  // 50 px
    EXPECT_DOUBLE_EQ(halo->x, 1970);
    EXPECT_TRUE(halo->exists);
    // 1280 × 0.00078125 = 1 px, so x = 1971 passes 1920 + 50 and the same update kills the halo,
    // clearing both alive and exists.
    halo->update(0.00078125);  // 1 px
    EXPECT_DOUBLE_EQ(halo->x, 1971);
    EXPECT_FALSE(halo->alive);
    EXPECT_FALSE(halo->exists);
}

TEST_F(HaloTest, TheStepThatKillsItStillWeaves) {
    auto halo = Halo::make();
    halo->setPosition(1969, 100);
    halo->setMotionFunction(&wave, 2);
    halo->velocity->set(1280, 0);
    // 1280 × 0.125 = 160 px takes x from 1969 to 2129, past the edge; motion time goes 0 + 2 ×
    // 0.125 = 0.25 and y = 100 + wave(0.25) = 102.5.
    halo->update(0.125);
    EXPECT_FALSE(halo->exists);
    EXPECT_DOUBLE_EQ(halo->motionFunctionTime, 0.25);
    EXPECT_DOUBLE_EQ(halo->y, 102.5);
}

TEST_F(HaloTest, WeavesAboutTheLineItWasOnWhenTheFunctionWasSet) {
    auto halo = Halo::make();
    halo->setPosition(0, 200);
    halo->motionFunctionTime = 1;  // left from an earlier flight: kept
    // Takes the current y (200) as the line to weave about and stores the increment, but keeps the
    // motion time already set.
    halo->setMotionFunction(&wave, 4);
    EXPECT_DOUBLE_EQ(halo->initialY, 200);
    EXPECT_DOUBLE_EQ(halo->motionFunctionTimeIncrement, 4);
    EXPECT_DOUBLE_EQ(halo->motionFunctionTime, 1);
    // Motion time goes 1 + 4 × 0.25 = 2, so y = 200 + wave(2) = 220.
    halo->update(0.25);
    EXPECT_DOUBLE_EQ(halo->motionFunctionTime, 2);
    EXPECT_DOUBLE_EQ(halo->y, 220);
    // Time 3 gives 200 + 30 = 230; adding each step's offset to the last y would give 250 instead.
    halo->update(0.25);
    EXPECT_DOUBLE_EQ(halo->motionFunctionTime, 3);
    EXPECT_DOUBLE_EQ(halo->y, 230) << "offset from the line, not added up";
}

TEST_F(HaloTest, ReviveClearsTheWeave) {
    auto halo = Halo::make();
    halo->setPosition(0, 200);
    halo->setMotionFunction(&wave, 4);
    halo->update(0.25);
    // Kill followed by revive; the checks show revive restores alive and exists and drops the
    // motion function and its time.
    halo->kill();
    halo->revive();
    EXPECT_TRUE(halo->alive);
    EXPECT_TRUE(halo->exists);
    EXPECT_FALSE(halo->motionFunction);
    EXPECT_DOUBLE_EQ(halo->motionFunctionTime, 0);
    const double y = halo->y;
    halo->update(0.25);
    EXPECT_DOUBLE_EQ(halo->y, y) << "a revived halo flies straight";
}

}  // namespace
