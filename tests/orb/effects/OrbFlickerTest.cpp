/*
 * Tests the flicker effect against a timer manager owned by the test, which each test advances by
 * hand through run(). The tests cover the loop count taken from duration over interval, when the
 * progress and completion callbacks fire, the visibility left at the end or on a stop, restarts
 * with and without forcing, reuse of a finished flicker, and release on a state switch. Because
 * only `timers` is global during a test, no flicker advances except by the test's own updates.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"

using orb::OrbG;
using orb::OrbObject;
using orb::effects::OrbFlicker;
using orb::util::OrbTimer;
using orb::util::OrbTimerManager;

namespace {

// A global timer manager of the test's own, an object, and counters of the
// flicker's callbacks.
class FlickerTest : public ::testing::Test {
protected:
    // Flickers started in the test put their timers on `timers`. OrbG::elapsed is set to one 60th
    // of a second because a flicker with a zero interval takes its step length from it.
    void SetUp() override {
        saved = OrbTimer::globalManager;
        OrbTimer::globalManager = timers;
        OrbG::elapsed = 1.0 / 60;
    }
    // Stops any flicker still on the object while `timers` is still the global manager, and only
    // then restores the saved manager and clears the step length.
    void TearDown() override {
        OrbFlicker::stopFlickering(object);
        OrbTimer::globalManager = saved;
        OrbG::elapsed = 0;
    }
    OrbFlicker::Callback countProgress() {
        return [this](std::shared_ptr<OrbFlicker>) { ++toggles; };
    }
    OrbFlicker::Callback countCompletion() {
        return [this](std::shared_ptr<OrbFlicker>) { ++completions; };
    }
    // Each call is one manager update of `elapsed` seconds, so run(400, 0.005) covers 2 s in 400
    // updates.
    void run(int steps, double elapsed) {
        for (int i = 0; i < steps; ++i) timers->update(elapsed);
    }

    std::shared_ptr<OrbTimerManager> saved;
    std::shared_ptr<OrbTimerManager> timers = OrbTimerManager::make();
    std::shared_ptr<OrbObject> object = OrbObject::make();
    int toggles = 0;
    int completions = 0;
};

}  // namespace

// Loops are the duration divided by the interval, truncated. For example 0.99 / 0.1 = 9.9 gives 9,
// and 0.03 / 0.04 gives 0. For -1 / 0.25 the count is 4, not -4. The timer's period is always the
// interval.
TEST_F(FlickerTest, LoopCountsFromTheTruncatedQuotient) {
    struct Case {
        double duration, interval;
        int loops;
    } cases[] = {
        {1, 0.04, 25}, {1.2, 0.08, 15}, {0.03, 0.04, 0}, {0.99, 0.1, 9}, {-1, 0.25, 4},
    };
    for (const auto& c : cases) {
        auto f = OrbFlicker::flicker(object, c.duration, c.interval);
        EXPECT_EQ(f->timer->loops, c.loops) << c.duration << " / " << c.interval;
        EXPECT_EQ(f->timer->time, c.interval);
        OrbFlicker::stopFlickering(object);
    }
}

TEST_F(FlickerTest, DefaultsToggleTwentyFiveTimesAndEndVisible) {
    auto f = OrbFlicker::flicker(object, 1, 0.04, true, true, countCompletion(), countProgress());
    EXPECT_TRUE(OrbFlicker::isFlickering(object));
    // 2 s of updates is more than the 1 s duration, so all 25 loops run, with one toggle each and
    // one completion, and the object ends visible because the end visibility is true.
    run(400, 0.005);
    EXPECT_EQ(toggles, 25);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(object->visible);
    EXPECT_FALSE(OrbFlicker::isFlickering(object));
}

TEST_F(FlickerTest, IntervalShorterThanAStepTogglesOncePerStepAndCompletesOnTime) {
    OrbFlicker::flicker(object, 2, 0.25, false, true, countCompletion(), countProgress());
    // A single 1 s update passes four 0.25 s loops but reports only one toggle.
    run(1, 1);  // four loops, one toggle
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(object->visible);
    EXPECT_EQ(completions, 0);
    // 2 / 0.25 gives 8 loops, so the second update reaches the last loop and completes.
    run(1, 1);  // the eighth loop: completes with the end visibility
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(object->visible);
    EXPECT_FALSE(OrbFlicker::isFlickering(object));
}

TEST_F(FlickerTest, ADurationShorterThanTheIntervalBlinksUntilStopped) {
    OrbFlicker::flicker(object, 0.03, 0.04, false, true, countCompletion(), countProgress());
    // With 0 loops the timer never completes, so each of the 30 updates toggles and no completion
    // fires.
    run(30, 0.04);
    EXPECT_EQ(toggles, 30);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(OrbFlicker::isFlickering(object));
    OrbFlicker::stopFlickering(object);
    EXPECT_TRUE(object->visible);  // not the end visibility
    EXPECT_FALSE(OrbFlicker::isFlickering(object));
    run(2, 0.04);
    EXPECT_EQ(toggles, 30);
}

TEST_F(FlickerTest, WithoutForceRestartTheRunningFlickerIsKept) {
    auto f = OrbFlicker::flicker(object, 1, 0.04);
    auto timer = f->timer;
    // With forceRestart false, the call returns the running flicker with its timer and duration
    // unchanged.
    EXPECT_EQ(OrbFlicker::flicker(object, 5, 0.5, false, false), f);
    EXPECT_EQ(f->timer, timer);
    EXPECT_EQ(f->duration, 1);
    // With it, the old one is stopped (object made visible) and a new one starts.
    run(1, 0.04);
    EXPECT_FALSE(object->visible);
    // forceRestart defaults to true: the old flicker stops, which shows the object again, and a
    // new flicker with a new timer starts.
    auto g = OrbFlicker::flicker(object, 5, 0.5);
    EXPECT_TRUE(object->visible);
    EXPECT_NE(g->timer, timer);
    EXPECT_EQ(g->duration, 5);
}

TEST_F(FlickerTest, TheCompletionCallbackSeesTheFlickerBoundThenItIsReleasedForReuse) {
    bool boundDuringCallback = false;
    std::shared_ptr<OrbObject> seenObject;
    // Inside the completion callback the object is still bound to the flicker, and the flicker
    // still points at it.
    auto f = OrbFlicker::flicker(object, 0.5, 0.25, true, true, [&](std::shared_ptr<OrbFlicker> g) {
        boundDuringCallback = OrbFlicker::isFlickering(object);
        seenObject = g->object;
    });
    run(2, 0.25);
    EXPECT_TRUE(boundDuringCallback);
    EXPECT_EQ(seenObject, object);
    // After the callback the flicker is released: its object and timer are cleared and its numbers
    // stay. The next flicker call, even for another object, hands the same instance out again.
    EXPECT_EQ(f->object, nullptr);  // released and cleared
    EXPECT_EQ(f->timer, nullptr);
    EXPECT_EQ(f->duration, 0.5);  // numbers stay
    auto other = OrbObject::make();
    EXPECT_EQ(OrbFlicker::flicker(other, 1, 0.1), f);  // handed out again
    OrbFlicker::stopFlickering(other);
}

TEST_F(FlickerTest, AnIntervalOfZeroTakesTheStepLength) {
    OrbG::elapsed = 0.125;
    // A zero interval takes OrbG::elapsed, here 0.125, so 1 / 0.125 gives 8 loops.
    auto f = OrbFlicker::flicker(object, 1, 0);
    EXPECT_EQ(f->interval, 0.125);
    EXPECT_EQ(f->timer->loops, 8);
    OrbFlicker::stopFlickering(object);

    // Before the first step there is no step length: the flicker toggles once
    // in its first update and ends there.
    OrbG::elapsed = 0;
    OrbFlicker::flicker(object, 1, -1, false, true, countCompletion(), countProgress());
    run(1, 0.1);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(object->visible);
    // A zero duration over a zero step length leaves the flicker toggling on every update without
    // end.
    OrbFlicker::flicker(object, 0, 0);  // 0 / 0: endless, once per update
    run(3, 0.1);
    EXPECT_TRUE(OrbFlicker::isFlickering(object));
}

TEST_F(FlickerTest, AStateSwitchReleasesTheFlickersItsTimersDrove) {
    OrbFlicker::flicker(object, 10, 0.04, false, true, countCompletion(), countProgress());
    run(1, 0.04);
    EXPECT_FALSE(object->visible);
    // The pre-switch signal empties the manager's timers and releases the flicker. It leaves the
    // object visible and fires no completion.
    OrbG::signals->preStateSwitch->dispatch();
    EXPECT_TRUE(timers->_timers.empty());
    EXPECT_FALSE(OrbFlicker::isFlickering(object));
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(completions, 0);
    // A new flicker of the object works as before.
    OrbFlicker::flicker(object, 0.08, 0.04, true, true, countCompletion());
    run(2, 0.04);
    EXPECT_EQ(completions, 1);
}
