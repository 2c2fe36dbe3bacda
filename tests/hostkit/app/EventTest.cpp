/*
 * Exercises the ordering and lifetime rules of Event: listeners run from higher to lower priority
 * and in adding order within a priority. A once listener is dropped after it runs. During a
 * dispatch, removals apply at once, while additions wait for the next dispatch. cancel stops the
 * remaining listeners, and the flag is cleared by the next dispatch.
 */
#include "hostkit/app/Event.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hostkit::app::Event;

TEST(Event, PriorityThenOrderOfAdding) {
    Event<void(int, int)> e;
    std::string log;
    e.add([&](int, int) { log += "a"; });
    e.add([&](int, int) { log += "b"; }, false, 5);
    e.add([&](int, int) { log += "c"; });
    e.add([&](int l, int t) { log += std::to_string(l) + "/" + std::to_string(t); }, false, -1);
    e.dispatch(3, 4);
    // b runs first at priority 5. Then a and c run in adding order, and the -1 listener runs last
    // with the arguments.
    EXPECT_EQ(log, "bac3/4");
}

TEST(Event, OnceListenersRunOnce) {
    Event<void()> e;
    int n = 0;
    e.add([&] { ++n; }, true);
    e.dispatch();
    e.dispatch();
    EXPECT_EQ(n, 1);
    // The once listener has been removed, not just skipped.
    EXPECT_EQ(e.size(), 0u);
}

// A free function with global state, so the listener can be matched by equality rather than by a
// stored Func.
int hits = 0;
void countHit() { ++hits; }

TEST(Event, RemoveDuringDispatchSkipsTheRemovedAndDefersTheAdded) {
    Event<void()> e;
    std::string log;
    runtime::Func<void()> second = [&] { log += "2"; };
    runtime::Func<void()> late = [&] { log += "L"; };
    e.add([&] {
        log += "1";
        e.remove(second);
        e.add(late);
    });
    e.add(second);
    e.dispatch();
    // second was removed before its turn, and late, added mid-dispatch, does not run in that same
    // dispatch.
    EXPECT_EQ(log, "1");
    e.dispatch();
    // On the next dispatch, late runs once after the first listener.
    EXPECT_EQ(log, "11L");

    // A free function is found again by equality.
    hits = 0;
    e.add(countHit);
    EXPECT_TRUE(e.has(countHit));
    e.remove(countHit);
    e.dispatch();
    EXPECT_EQ(hits, 0);
}

TEST(Event, CancelStopsTheDispatchAndResetsNextTime) {
    Event<void(int)> e;
    int later = 0;
    bool cancelNow = true;
    e.add([&](int) {
        if (cancelNow) e.cancel();
    });
    e.add([&](int) { ++later; });
    e.dispatch(0);
    // canceled stays set after dispatch returns, until the next dispatch begins.
    EXPECT_TRUE(e.canceled());
    EXPECT_EQ(later, 0);
    cancelNow = false;
    e.dispatch(0);
    EXPECT_FALSE(e.canceled());
    EXPECT_EQ(later, 1);
}

}  // namespace
