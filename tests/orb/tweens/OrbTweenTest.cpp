/*
 * Tests of the tween core: the defaults and type bits that OrbTween::make stores, then, step by
 * step, the order in which OrbTweenManager::update fires each tween's start, update and complete
 * callbacks. Further tests cover delays, the backward, loop, bounce and hold types, chaining,
 * double adds and removal, and clearing at a state switch. The TweenTest fixture gives every tween
 * logging callbacks that append "name.event scale" to a journal. step() empties the journal,
 * advances the manager and returns what that one update logged, so each expectation is the exact
 * callback sequence of a single step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"

using orb::tweens::OrbEase;
using orb::tweens::OrbTween;
using orb::tweens::OrbTweenCallback;
using orb::tweens::OrbTweenManager;
using orb::tweens::OrbTweenOptions;

namespace {

// A manager, and a journal of the callbacks of the tweens made by tween().
class TweenTest : public ::testing::Test {
protected:
    // Any onStart, onUpdate or onComplete passed in options is overwritten by the logging
    // callbacks. The duration is set after make, then the tween is added to the fixture's manager
    // with the flag true.
    std::shared_ptr<OrbTween> tween(const std::string& name, double duration, OrbTweenOptions options = {}) {
        // The scale goes through std::to_string, which gives six decimals, and is cut to four
        // characters, so it is truncated, not rounded: 0.125 shows as "0.12" and 0.375 as "0.37".
        auto log = [this, name](const char* what) {
            return OrbTweenCallback([this, name, what](std::shared_ptr<OrbTween> t) {
                journal.push_back(name + "." + what + " " + std::to_string(t->scale).substr(0, 4));
            });
        };
        options.onStart = log("start");
        options.onUpdate = log("update");
        options.onComplete = log("complete");
        // OrbTweenOptions::of turns the moved options into the record that make takes.
        auto t = OrbTween::make(OrbTweenOptions::of(std::move(options)), manager);
        t->duration = duration;
        manager->add(t, true);
        return t;
    }
    // Clearing first makes the result hold only this update's callbacks, including those from
    // callbacks a test assigns by hand that also push to journal.
    std::vector<std::string> step(double elapsed) {
        journal.clear();
        manager->update(elapsed);
        return journal;
    }

    // A fresh manager per test, so no tween of one test is updated in another.
    std::shared_ptr<OrbTweenManager> manager = OrbTweenManager::make();
    std::vector<std::string> journal;
};

using Steps = std::vector<std::vector<std::string>>;

}  // namespace

// A null options record gives the defaults and make does not add the tween. A record without a
// type has ONCE written back into it, and a negative start delay is stored as its absolute value,
// both as startDelay and as _delayToUse, the delay the next run waits.
TEST(OrbTween, OptionsDefaultToOnceAndATypelessRecordGetsOnceWritten) {
    auto m = OrbTweenManager::make();
    auto t = OrbTween::make(nullptr, m);
    EXPECT_EQ(t->type, OrbTween::ONCE);
    EXPECT_FALSE(t->backward);
    EXPECT_FALSE(t->onStart || t->onUpdate || t->onComplete || t->ease);
    EXPECT_EQ(t->startDelay, 0);
    EXPECT_EQ(t->loopDelay, 0);
    EXPECT_FALSE(t->active);
    EXPECT_EQ(t->manager.lock(), m);

    auto record = OrbTweenOptions::of({.startDelay = -2.0});
    auto u = OrbTween::make(record, m);
    EXPECT_EQ(record->type, OrbTween::ONCE);  // the caller's record changed
    EXPECT_EQ(u->startDelay, 2);              // stored as its absolute value
    EXPECT_EQ(u->_delayToUse, 2);
    EXPECT_TRUE(m->_tweens.empty());  // made, not added
}

// 0 is stored as 8, and 16 alone is stored as 17. Every other listed value is stored unchanged,
// and backward is true exactly when bit 16 is set. set_type returns the same stored value as make.
TEST(OrbTween, TypeBits) {
    struct Case {
        int given, stored;
        bool backward;
    } cases[] = {
        {0, 8, false}, {16, 17, true}, {1, 1, false},      {2, 2, false},
        {4, 4, false}, {8, 8, false},  {2 | 16, 18, true}, {4 | 16, 20, true},
    };
    for (const auto& c : cases) {
        auto t = OrbTween::make(OrbTweenOptions::of({.type = c.given}));
        EXPECT_EQ(t->type, c.stored) << c.given;
        EXPECT_EQ(t->backward, c.backward) << c.given;
        EXPECT_EQ(t->set_type(c.given), c.stored) << c.given;
    }
}

// Durations 1 and 2 stepped by 0.25 s, so b's scale is half of a's. At the fourth step a reaches
// its end: it gets no update, and its onComplete runs after b's update, once the pass over the
// list is done. Afterwards the ONCE tween is destroyed: its callbacks are cleared, its manager
// link is gone and only b is left in the list.
TEST_F(TweenTest, QuarterStepsThenCompleteAfterEveryOtherTweenOfTheStep) {
    auto a = tween("a", 1);
    auto b = tween("b", 2);
    EXPECT_EQ(step(0.25),
              (std::vector<std::string>{"a.start 0.25", "a.update 0.25", "b.start 0.12", "b.update 0.12"}));
    EXPECT_EQ(step(0.25), (std::vector<std::string>{"a.update 0.50", "b.update 0.25"}));
    EXPECT_EQ(step(0.25), (std::vector<std::string>{"a.update 0.75", "b.update 0.37"}));
    int executionsSeen = -1;
    // Replaces the logging callback, capturing executions at the moment of completion and logging
    // in the same form so the expected line keeps its shape.
    a->onComplete = [&](std::shared_ptr<OrbTween> t) {
        executionsSeen = t->executions;
        journal.push_back("a.complete " + std::to_string(t->scale).substr(0, 4));
    };
    // No fourth update of a; its completion comes after b's update.
    EXPECT_EQ(step(0.25), (std::vector<std::string>{"b.update 0.50", "a.complete 1.00"}));
    EXPECT_EQ(executionsSeen, 1);
    // A ONCE tween leaves its manager destroyed.
    EXPECT_TRUE(a->finished);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(a->onStart || a->onUpdate || a->onComplete);
    EXPECT_EQ(a->manager.lock(), nullptr);
    EXPECT_EQ(manager->_tweens, (std::vector<std::shared_ptr<OrbTween>>{b}));
}

// With startDelay 0.5 and 0.25 s steps, the delay is used up exactly at the second step. That
// update runs at scale 0 without onStart; start comes with the first step of positive progress.
// step(0) then updates both tweens without moving them, and z gets no start. step(0.5) takes d to
// 0.5 + 0.5 = 1, so d completes after z's callbacks.
TEST_F(TweenTest, DelaysAndTheOrderOfStartAndUpdate) {
    tween("d", 1, {.startDelay = 0.5});
    const Steps expected = {
        {},                                 // 0.25: in the delay
        {"d.update 0.00"},                  // 0.5: exactly at its end, no start
        {"d.start 0.25", "d.update 0.25"},  // 0.75
        {"d.update 0.50"},                  // 1.0
    };
    // The index is streamed so a failure names the step.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(step(0.25), expected[i]) << i;

    tween("z", 1);
    EXPECT_EQ(step(0), (std::vector<std::string>{"d.update 0.50", "z.update 0.00"}));
    // d reaches its end: no update, its completion after z.
    EXPECT_EQ(step(0.5), (std::vector<std::string>{"z.start 0.50", "z.update 0.50", "d.complete 1.00"}));
}

// A backward run starts at 1, so the first 0.25 s gives 0.75. It lands exactly on 0 and stays
// there, with one execution and the tween inactive. It is removed so the eased tween runs alone.
TEST_F(TweenTest, BackwardEndsAtExactlyZeroAndEaseShapesTheProgress) {
    // REVERSE alone is stored as 17: one backward run, then held.
    auto t = tween("r", 1, {.type = OrbTween::REVERSE});
    std::vector<double> scales;
    for (int i = 0; i < 5; ++i) {
        manager->update(0.25);
        scales.push_back(t->scale);
    }
    EXPECT_EQ(scales, (std::vector<double>{0.75, 0.5, 0.25, 0, 0}));
    EXPECT_EQ(t->executions, 1);
    EXPECT_FALSE(t->active);
    manager->remove(t);

    // The scale is the eased progress: quadOut(0.5) is 0.75. Every listed point matches t*(2 - t),
    // and input 2 gives 0, so the ease does not clamp its argument.
    auto e = tween("e", 1, {.ease = &OrbEase::quadOut});
    manager->update(0.5);
    EXPECT_EQ(e->scale, 0.75);
    struct Case {
        double t, eased;
    } cases[] = {{0, 0}, {0.25, 0.4375}, {0.5, 0.75}, {1, 1}, {2, 0}};
    for (const auto& c : cases) EXPECT_EQ(OrbEase::quadOut(c.t), c.eased) << c.t;
}

// 3 x 0.4 = 1.2 s is 0.1 s of start delay, 1 s of run and 0.1 s over the end. The overrun is
// dropped and the wait switches to loopDelay. The next 0.8 s minus the 0.5 s wait leaves 0.3 s,
// and the new run fires onStart again. EXPECT_NEAR because the summed doubles are not exact.
TEST_F(TweenTest, LoopRestartsFromZeroAndWaitsTheLoopDelay) {
    auto t = tween("l", 1, {.type = OrbTween::LOOP, .startDelay = 0.1, .loopDelay = 0.5});
    for (int i = 0; i < 3; ++i) manager->update(0.4);  // 1.2 s: 0.1 s over the end of the run
    EXPECT_EQ(t->executions, 1);
    EXPECT_TRUE(t->active);
    EXPECT_FALSE(t->finished);
    EXPECT_EQ(t->_secondsSinceStart, 0);  // the overrun is not carried
    EXPECT_EQ(t->_delayToUse, 0.5);
    EXPECT_EQ(step(0.4), (std::vector<std::string>{}));  // in the loop delay
    EXPECT_EQ(step(0.4), (std::vector<std::string>{"l.start 0.30", "l.update 0.30"}));
    EXPECT_NEAR(t->scale, 0.3, 1e-12);
}

// 0.5 s steps on a 1 s run: BOUNCE climbs to 1, falls to 0 and climbs again. With the REVERSE bit
// the first run falls instead. Six steps are 3 s, so three executions. Each tween is removed so
// the next type runs alone.
TEST_F(TweenTest, BounceFlipsTheDirectionEachRun) {
    for (int type : {OrbTween::BOUNCE, OrbTween::BOUNCE | OrbTween::REVERSE}) {
        auto t = tween("b", 1, {.type = type});
        std::vector<double> scales;
        for (int i = 0; i < 6; ++i) {
            manager->update(0.5);
            scales.push_back(t->scale);
        }
        if (type == OrbTween::BOUNCE)
            EXPECT_EQ(scales, (std::vector<double>{0.5, 1, 0.5, 0, 0.5, 1}));
        else
            EXPECT_EQ(scales, (std::vector<double>{0.5, 0, 0.5, 1, 0.5, 0}));
        EXPECT_EQ(t->executions, 3);
        manager->remove(t);
    }
}

// A HOLD tween ends inactive and finished, with _secondsSinceStart at its duration, but it stays
// in the list and logs nothing on later steps. A LOOP that deactivates itself in onComplete waits
// for a restart, and set_active(true) begins the next run and clears that flag.
TEST_F(TweenTest, HoldStaysInactiveAndALoopStoppedAtItsEndWaitsForActivation) {
    auto h = tween("h", 1, {.type = OrbTween::HOLD});
    manager->update(1);
    EXPECT_FALSE(h->active);
    EXPECT_TRUE(h->finished);
    EXPECT_EQ(h->_secondsSinceStart, 1);
    EXPECT_EQ(manager->_tweens.size(), 1u);
    EXPECT_EQ(step(1), (std::vector<std::string>{}));

    auto l = tween("l", 1, {.type = OrbTween::LOOP});
    // Replacing the logging onComplete means no "l.complete" line is expected.
    l->onComplete = [](std::shared_ptr<OrbTween> t) { t->set_active(false); };
    manager->update(1);
    EXPECT_TRUE(l->_waitingForRestart);
    EXPECT_FALSE(l->active);
    l->set_active(true);  // starts the next run
    EXPECT_FALSE(l->_waitingForRestart);
    EXPECT_FALSE(l->finished);
    EXPECT_EQ(step(0.5), (std::vector<std::string>{"l.start 0.50", "l.update 0.50"}));
}

// Type 32 is none of the known bits. A step equal to the duration gives start then complete with
// no update, and the tween then stays in the list, finished and inactive, with one execution.
TEST_F(TweenTest, ATypeOutsideTheTableFinishesOnce) {
    auto t = tween("x", 1, {.type = 32});
    EXPECT_EQ(step(1), (std::vector<std::string>{"x.start 1.00", "x.complete 1.00"}));
    EXPECT_EQ(step(1), (std::vector<std::string>{}));
    EXPECT_EQ(t->executions, 1);
    EXPECT_TRUE(t->finished);
    EXPECT_FALSE(t->active);
    EXPECT_EQ(manager->_tweens.size(), 1u);
}

// A zero-length tween is inactive right after the add. A tween added twice sits in the list twice,
// so one 0.25 s update advances it by 0.5 s. remove with false takes zero out without destroying
// it, and moves the last entry into the freed slot. Null in gives null out for add and remove.
TEST_F(TweenTest, ZeroDurationAddedTwiceAndRemoval) {
    auto zero = tween("z", 0);
    EXPECT_FALSE(zero->active);

    auto twice = tween("t", 4);
    manager->add(twice);
    manager->update(0.25);
    EXPECT_EQ(twice->_secondsSinceStart, 0.5);

    auto a = tween("a", 1), b = tween("b", 1);
    manager->remove(zero, false);
    EXPECT_FALSE(zero->manager.expired());  // not destroyed
    // [t, t, a, b] after the swap of b into zero's slot.
    EXPECT_EQ(manager->_tweens, (std::vector<std::shared_ptr<OrbTween>>{b, twice, twice, a}));
    EXPECT_EQ(manager->remove(nullptr), nullptr);
    EXPECT_EQ(manager->add(nullptr), nullptr);
}

TEST_F(TweenTest, SetDelaysAndTheLoopDelayOfARunningLoop) {
    auto t = tween("l", 1, {.type = OrbTween::LOOP});
    EXPECT_EQ(t->setDelays(-0.5, std::nullopt), t);
    EXPECT_EQ(t->startDelay, 0.5);
    EXPECT_EQ(t->_delayToUse, 0.5);
    EXPECT_EQ(t->loopDelay, 0);
    manager->update(1.5);
    manager->update(0.25);  // 0.25 s into the second run, no loop delay
    EXPECT_EQ(t->executions, 1);
    // Raising the loop delay from 0 to 1 while running moves _secondsSinceStart from 0.25 to 1.25.
    // The progress stays 0.25, so the next step reports 0.50.
    t->set_loopDelay(1);  // the run's time moves by the added delay
    EXPECT_EQ(t->_delayToUse, 1);
    EXPECT_DOUBLE_EQ(t->_secondsSinceStart, 1.25);
    EXPECT_EQ(step(0.25), (std::vector<std::string>{"l.update 0.50"}));
}

// The first setChain keeps the given array itself. The second builds a new array of the old
// entries followed by the new ones: second, third, third. When first's run ends, the head becomes
// _nextTweenInChain, is activated and appended to the manager, and takes the rest of the chain
// while first's chain is cleared.
TEST_F(TweenTest, AChainStartsItsNextTweenWhenTheRunEnds) {
    auto first = tween("f", 1, {.type = OrbTween::HOLD});
    auto second = OrbTween::make(nullptr, manager);
    second->duration = 1;
    auto third = OrbTween::make(nullptr, manager);
    auto chain = std::make_shared<OrbTween::Chain>(OrbTween::Chain{second, third});
    first->setChain(chain);
    EXPECT_EQ(first->_chainedTweens, chain);  // the same array
    first->setChain(std::make_shared<OrbTween::Chain>(OrbTween::Chain{third}));
    EXPECT_NE(first->_chainedTweens, chain);
    EXPECT_EQ(first->_chainedTweens->size(), 3u);

    manager->update(1);
    EXPECT_EQ(first->_nextTweenInChain, second);
    EXPECT_EQ(first->_chainedTweens, nullptr);
    EXPECT_TRUE(second->active);
    EXPECT_EQ(manager->_tweens.back(), second);
    ASSERT_NE(second->_chainedTweens, nullptr);
    EXPECT_EQ(*second->_chainedTweens, (OrbTween::Chain{third, third}));
}

// Dispatching preStateSwitch empties the manager, deactivates its tweens and drops their
// callbacks. After destroy() the manager is no longer reached by the signal, so c stays listed.
TEST_F(TweenTest, ClearAndTheStateSwitchDestroyEveryTween) {
    auto a = tween("a", 1, {.type = OrbTween::LOOP});
    auto b = tween("b", 1, {.type = OrbTween::HOLD});
    orb::OrbG::signals->preStateSwitch->dispatch();
    EXPECT_TRUE(manager->_tweens.empty());
    for (const auto& t : {a, b}) {
        EXPECT_FALSE(t->active);
        EXPECT_FALSE(t->onStart || t->onComplete);
    }
    // A destroyed manager no longer listens.
    auto c = tween("c", 1);
    manager->destroy();
    orb::OrbG::signals->preStateSwitch->dispatch();
    EXPECT_EQ(manager->_tweens.size(), 1u);
}

// PluginFrontEnd::make lists three plugins, the global tween manager second and not visible.
// OrbTween::tween on a record adds to that global manager, and half of the 1 s run takes v from 0
// to 5. A state switch then empties the global manager.
TEST(OrbTweenPlugin, TheGlobalManagerIsTheSecondPluginAndIsClearedAtAStateSwitch) {
    auto plugins = orb::system::frontEnds::PluginFrontEnd::make();
    ASSERT_EQ(plugins->list.size(), 3u);
    EXPECT_EQ(plugins->list[1], OrbTween::globalManager);
    EXPECT_FALSE(OrbTween::globalManager->visible);
    auto record = runtime::Dynamic::record({{"v", 0}});
    auto t = OrbTween::tween(record, runtime::Dynamic::record({{"v", 10}}), 1);
    EXPECT_EQ(OrbTween::globalManager->_tweens.size(), 1u);
    OrbTween::globalManager->update(0.5);
    EXPECT_EQ(record["v"].toNumber(), 5);
    orb::OrbG::signals->preStateSwitch->dispatch();
    EXPECT_TRUE(OrbTween::globalManager->_tweens.empty());
    EXPECT_FALSE(t->active);
}
