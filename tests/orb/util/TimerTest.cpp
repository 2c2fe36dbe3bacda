/*
 * Tests OrbTimer together with its manager. start registers a timer once in the manager's _timers
 * list. update advances each active timer, completes loops carrying leftover time and calls
 * onComplete. A finished, cancelled or cleared timer leaves the list by moving the last entry into
 * its gap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"

using orb::util::OrbTimer;
using orb::util::OrbTimerManager;

TEST(OrbTimer, StartDefaultsAndAbsoluteValues) {
    auto m = OrbTimerManager::make();
    // Start with no arguments uses time 1 and one loop.
    auto t = OrbTimer::make(m)->start();
    EXPECT_EQ(t->time, 1);
    EXPECT_EQ(t->loops, 1);
    EXPECT_TRUE(t->active);
    EXPECT_EQ(m->_timers.size(), 1u);
    // Negative time and loops are taken as absolute values, and a timer already registered is not
    // added again.
    t->start(-2, nullptr, -3);
    EXPECT_EQ(t->time, 2);
    EXPECT_EQ(t->loops, 3);
    EXPECT_EQ(m->_timers.size(), 1u);  // keeps its place
}

TEST(OrbTimer, LoopsCarryLeftoverTime) {
    auto m = OrbTimerManager::make();
    std::vector<int> completedAt;
    int step = 0;
    auto t = OrbTimer::make(m)->start(
        2.5, [&](std::shared_ptr<OrbTimer>) { completedAt.push_back(step); }, 3);
    // With time 2.5 and one unit per step, loop one ends at step 3 with 0.5 left. Loop two ends at
    // step 5 (0.5 + 2), and loop three at step 8 (3 units, 0.5 left). The timer is then finished,
    // inactive and off the list.
    for (step = 1; step <= 9; ++step) m->update(1);
    EXPECT_EQ(completedAt, (std::vector<int>{3, 5, 8}));
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_TRUE(m->_timers.empty());
}

TEST(OrbTimer, EndlessTimerCallsOncePerStep) {
    auto m = OrbTimerManager::make();
    int calls = 0;
    auto t = OrbTimer::make(m)->start(
        1, [&](std::shared_ptr<OrbTimer>) { ++calls; }, 0);
    // A step of 5 completes five loops of length 1 but calls onComplete only once per update. With
    // loops 0 the timer never finishes.
    m->update(5);
    EXPECT_EQ(t->_loopsCounter, 5);
    EXPECT_EQ(calls, 1);
    // An endless zero-length timer completes one loop per update and returns.
    t->start(0, nullptr, 0);
    m->update(1);
    EXPECT_EQ(t->_loopsCounter, 1);
}

TEST(OrbTimer, InactiveIsSkippedAndCancelOutsideList) {
    auto m = OrbTimerManager::make();
    auto t = OrbTimer::make(m)->start(1);
    t->active = false;
    // An inactive timer's time counter does not advance.
    m->update(3);
    EXPECT_EQ(t->_timeCounter, 0);
    auto idle = OrbTimer::make(m);
    // Cancel on a timer that was never started still marks it finished and inactive.
    idle->cancel();
    EXPECT_TRUE(idle->finished);
    EXPECT_FALSE(idle->active);
}

TEST(OrbTimer, RemoveMovesLastIntoTheGap) {
    auto m = OrbTimerManager::make();
    auto a = OrbTimer::make(m)->start(), b = OrbTimer::make(m)->start(), c = OrbTimer::make(m)->start(),
         d = OrbTimer::make(m)->start();
    // The list [a, b, c, d] becomes [a, d, c]: d fills b's slot, so order is not kept.
    b->cancel();
    EXPECT_EQ(m->_timers, (std::vector<std::shared_ptr<OrbTimer>>{a, d, c}));
}

TEST(OrbTimer, OnCompleteMayRestartTheTimer) {
    auto m = OrbTimerManager::make();
    int calls = 0;
    OrbTimer::Callback again;
    again = [&](std::shared_ptr<OrbTimer> t) {
        // The callback restarts t from inside onComplete. On the third call it does not, so five
        // updates give three calls and the list ends empty.
        if (++calls < 3) t->start(1, again, 1);
    };
    auto t = OrbTimer::make(m)->start(1, again, 1);
    for (int i = 0; i < 5; ++i) m->update(1);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(m->_timers.empty());
}

TEST(OrbTimer, TimerDroppedByClearCanStartAgain) {
    auto m = OrbTimerManager::make();
    int calls = 0;
    auto t = OrbTimer::make(m)->start(1, [&](std::shared_ptr<OrbTimer>) { ++calls; });
    // clear empties the list and deactivates its timers, but a cleared timer can start again and
    // registers itself anew.
    m->clear();
    EXPECT_TRUE(m->_timers.empty());
    EXPECT_FALSE(t->active);
    t->start(1, [&](std::shared_ptr<OrbTimer>) { ++calls; });
    EXPECT_EQ(m->_timers.size(), 1u);
    m->update(1);
    EXPECT_EQ(calls, 1);
}
