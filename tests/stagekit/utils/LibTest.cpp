/*
 * Tests Lib's timer against an installed manual clock, and Lib's current clip against a freshly
 * made stage.
 */
#include <gtest/gtest.h>

#include "runtime/Clock.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/Stage.h"
#include "stagekit/utils/Lib.h"

using stagekit::utils::Lib;

namespace {

TEST(Lib, GetTimerFollowsTheReplaceableClock) {
    runtime::Clock::Manual clock(1000.75);
    clock.install();
    EXPECT_EQ(Lib::getTimer(), 1000);
    // The clock now reads 1000.75 + 16.5 = 1017.25, and the timer is expected to give its whole
    // part.
    clock.advance(16.5);
    EXPECT_EQ(Lib::getTimer(), 1017);
}

TEST(Lib, CurrentIsTheNewestStagesRoot) {
    auto stage = stagekit::display::Stage::create(nullptr, 10, 10);
    EXPECT_EQ(Lib::get_current(), stage->root());
}

}  // namespace
