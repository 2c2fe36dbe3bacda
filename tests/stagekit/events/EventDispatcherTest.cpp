/*
 * Checks EventDispatcher ordering, duplicate detection, removal, weak listeners and cancellation,
 * then capture, target and bubble phases through a stage, outer and inner sprite, and finally the
 * stage's broadcasts of ENTER_FRAME and focus events. Listeners are Listener values: copies of one
 * value compare equal, as do two built from the same object and method, and removal and duplicate
 * detection rely on that equality. During a dispatch, listeners added wait for the next event,
 * while listeners removed before their turn are not called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/Event.h"
#include "stagekit/events/EventDispatcher.h"

using stagekit::display::Sprite;
using stagekit::display::Stage;
using stagekit::events::Event;
using stagekit::events::EventDispatcher;
using Listener = EventDispatcher::Listener;

namespace {

// Each listener it makes appends its name, so calls records the order listeners ran in.
struct Recorder {
    std::vector<std::string> calls;
    Listener make(const std::string& name) {
        return Listener([this, name](Event&) { calls.push_back(name); });
    }
};

TEST(EventDispatcher, PriorityThenRegistrationOrderAndNoDuplicates) {
    auto d = std::make_shared<EventDispatcher>();
    Recorder r;
    auto low = r.make("low"), high = r.make("high"), mid1 = r.make("mid1"), mid2 = r.make("mid2");
    // Higher priority runs first and equal priorities keep registration order, giving high, mid1,
    // mid2, low; because the second add of mid1 at priority 99 is ignored, mid1 stays second
    // instead of jumping to the front.
    d->addEventListener("x", low, false, -5);
    d->addEventListener("x", mid1);
    d->addEventListener("x", high, false, 10);
    d->addEventListener("x", mid2);
    d->addEventListener("x", mid1, false, 99);  // a second registration is ignored
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"high", "mid1", "mid2", "low"}));
}

struct Host {
    int calls = 0;
    void onEvent(Event&) { ++calls; }
};

// The two Listener values are built separately from the same object and method, yet removal finds
// the first one, leaving no listener.
TEST(EventDispatcher, BoundMethodsCompareEqualForRemoval) {
    auto d = std::make_shared<EventDispatcher>();
    Host h;
    d->addEventListener("x", Listener(&h, &Host::onEvent));
    d->removeEventListener("x", Listener(&h, &Host::onEvent));
    EXPECT_FALSE(d->hasEventListener("x"));
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(h.calls, 0);
}

// Removal during a dispatch: who removes whom, and who must still be called.
struct RemovalCase {
    const char* name;
    int remover;                // index of the listener that removes
    std::vector<int> removed;   // indices it removes
    std::vector<int> expected;  // listeners called in this dispatch
};

// The test log names a case by its name.
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class RemovalDuringDispatch : public testing::TestWithParam<RemovalCase> {};

// Removing a listener that has not run yet stops it in this dispatch, while removing one that
// already ran changes nothing: in "a later one" listener 1 removes 2, so the call order is 0, 1,
// 3; in "everyone" listener 0 removes all, so only 0 runs.
TEST_P(RemovalDuringDispatch, NeverSkipsARegisteredListener) {
    const auto& c = GetParam();
    auto d = std::make_shared<EventDispatcher>();
    std::vector<int> called;
    std::vector<Listener> ls(4);
    for (int i = 0; i < 4; ++i) {
        // The lambda reads ls by reference, so ls[r] is looked up at call time, when all four
        // listeners already exist.
        ls[i] = Listener([&, i](Event&) {
            called.push_back(i);
            if (i == c.remover)
                for (int r : c.removed) d->removeEventListener("x", ls[r]);
        });
        d->addEventListener("x", ls[i]);
    }
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(called, c.expected) << c.name;
    // The next dispatch reaches exactly those left.
    called.clear();
    d->dispatchEvent(e);
    std::vector<int> left;
    for (int i = 0; i < 4; ++i)
        if (std::find(c.removed.begin(), c.removed.end(), i) == c.removed.end()) left.push_back(i);
    EXPECT_EQ(called, left) << c.name;
}

// Spaces become underscores because gtest test names accept only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RemovalDuringDispatch,
                         testing::Values(RemovalCase{"itself", 1, {1}, {0, 1, 2, 3}},
                                         RemovalCase{"a later one", 1, {2}, {0, 1, 3}},
                                         RemovalCase{"an earlier one", 2, {0}, {0, 1, 2, 3}},
                                         RemovalCase{"itself and the next", 0, {0, 1}, {0, 2, 3}},
                                         RemovalCase{"everyone", 0, {0, 1, 2, 3}, {0}}),
                         [](const testing::TestParamInfo<RemovalCase>& info) {
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextEvent) {
    auto d = std::make_shared<EventDispatcher>();
    int late = 0;
    Listener lateL([&](Event&) { ++late; });
    // This listener registers lateL while the dispatch is running, so lateL misses the first event
    // and runs on the second.
    d->addEventListener("x", Listener([&](Event&) { d->addEventListener("x", lateL); }));
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(late, 0);
    d->dispatchEvent(e);
    EXPECT_EQ(late, 1);
}

struct Sound : std::enable_shared_from_this<Sound> {
    int* hits;
    void onComplete(Event&) { ++*hits; }
};

TEST(EventDispatcher, WeakListenerDoesNotKeepItsObjectAlive) {
    auto d = std::make_shared<EventDispatcher>();
    int hits = 0;
    auto s = std::make_shared<Sound>();
    s->hits = &hits;
    std::weak_ptr<Sound> w = s;
    // The last argument registers the listener weakly, so the dispatcher does not own s; once s is
    // gone the next dispatch drops the entry instead of calling it.
    d->addEventListener("complete", s, &Sound::onComplete, false, 0, true);
    Event e("complete");
    d->dispatchEvent(e);
    EXPECT_EQ(hits, 1);
    s.reset();
    EXPECT_TRUE(w.expired());
    d->dispatchEvent(e);  // the dead listener is dropped, not called
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(d->hasEventListener("complete"));

    // A strong registration keeps it.
    auto s2 = std::make_shared<Sound>();
    s2->hits = &hits;
    std::weak_ptr<Sound> w2 = s2;
    // Without the weak flag the registration holds a shared reference, so s2 stays alive after the
    // local pointer is reset.
    d->addEventListener("complete", s2, &Sound::onComplete);
    s2.reset();
    EXPECT_FALSE(w2.expired());
}

// dispatchEvent returns false only when a listener prevented the default; on an event built
// without the cancelable flag preventDefault has no effect.
TEST(EventDispatcher, PreventDefaultOnlyForCancelableEvents) {
    auto d = std::make_shared<EventDispatcher>();
    d->addEventListener("complete", Listener([](Event& e) { e.preventDefault(); }));
    Event cancelable("complete", false, true);
    EXPECT_FALSE(d->dispatchEvent(cancelable));
    EXPECT_TRUE(cancelable.isDefaultPrevented());
    Event plain("complete");
    EXPECT_TRUE(d->dispatchEvent(plain));
    EXPECT_FALSE(plain.isDefaultPrevented());
}

// Builds stage, outer, inner; tag appends "@target" when the listener runs on the event's target,
// telling the target phase from the others.
class Bubbling : public testing::Test {
protected:
    std::shared_ptr<Stage> stage = Stage::create(nullptr, 100, 100);
    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::vector<std::string> log;
    void SetUp() override {
        stage->addChild(outer);
        outer->addChild(inner);
    }
    Listener tag(const std::string& name) {
        return Listener(
            [this, name](Event& e) { log.push_back(name + (e.currentTarget == e.target ? "@target" : "")); });
    }
};

// Capture listeners on ancestors run from the top down, then the target, then the bubble phase
// upward; a non-bubbling event still goes through capture but stops at the target.
TEST_F(Bubbling, CaptureTargetThenBubbleUpTheTree) {
    stage->addEventListener("ping", tag("stage-capture"), true);
    outer->addEventListener("ping", tag("outer-capture"), true);
    inner->addEventListener("ping", tag("inner"));
    outer->addEventListener("ping", tag("outer"));
    stage->addEventListener("ping", tag("stage"));
    Event e("ping", true);
    inner->dispatchEvent(e);
    EXPECT_EQ(log,
              (std::vector<std::string>{"stage-capture", "outer-capture", "inner@target", "outer", "stage"}));
    EXPECT_EQ(e.target, inner.get());

    log.clear();
    Event flat("ping", false);
    inner->dispatchEvent(flat);
    EXPECT_EQ(log, (std::vector<std::string>{"stage-capture", "outer-capture", "inner@target"}));
}

// stopPropagation lets the other listeners on the current object finish (inner-second runs) but
// blocks outer; stopImmediatePropagation also skips the rest on the same object, so nothing is
// logged.
TEST_F(Bubbling, StopPropagationFinishesTheCurrentObjectOnly) {
    inner->addEventListener("ping", Listener([](Event& e) { e.stopPropagation(); }));
    inner->addEventListener("ping", tag("inner-second"));
    outer->addEventListener("ping", tag("outer"));
    Event e("ping", true);
    inner->dispatchEvent(e);
    EXPECT_EQ(log, (std::vector<std::string>{"inner-second@target"}));

    log.clear();
    auto other = std::make_shared<Sprite>();
    outer->addChild(other);
    other->addEventListener("ping", Listener([](Event& e) { e.stopImmediatePropagation(); }));
    other->addEventListener("ping", tag("other-second"));
    Event e2("ping", true);
    other->dispatchEvent(e2);
    EXPECT_TRUE(log.empty());
}

// ENTER_FRAME reaches objects not on the display list; the stage listener removes lb before its
// turn, so b stays 0 over both frames, and each listener sees its own object as target.
TEST(Broadcast, EnterFrameReachesEveryListenerAndSurvivesRemovals) {
    auto stage = Stage::create(nullptr, 10, 10);
    auto onStage = std::make_shared<Sprite>();
    auto offStage = std::make_shared<Sprite>();  // never added: still gets frames
    stage->addChild(onStage);
    int a = 0, b = 0, c = 0;
    Listener lb([&](Event&) { ++b; });
    stage->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) {
                                ++a;
                                offStage->removeEventListener(Event::ENTER_FRAME,
                                                              lb);  // removes one that has not run yet
                            }));
    offStage->addEventListener(Event::ENTER_FRAME, lb);
    onStage->addEventListener(Event::ENTER_FRAME, Listener([&](Event& e) {
                                  ++c;
                                  EXPECT_EQ(e.target, onStage.get());
                              }));
    stage->frame();
    stage->frame();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 2);
}

// The stage listener drops the only owning pointer to victim, destroying it mid-broadcast, and its
// listener is then skipped.
TEST(Broadcast, AnObjectDestroyedDuringTheBroadcastIsNotCalled) {
    auto stage = Stage::create(nullptr, 10, 10);
    auto victim = std::make_shared<Sprite>();
    int victimCalls = 0;
    stage->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) { victim.reset(); }));
    victim->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) { ++victimCalls; }));
    stage->frame();
    EXPECT_EQ(victimCalls, 0);
}

// Repeating the current focus state sends nothing; the first false still sends deactivate, so the
// stage does not start out deactivated.
TEST(Broadcast, FocusEventsNeverRepeat) {
    auto stage = Stage::create(nullptr, 10, 10);
    std::vector<std::string> log;
    stage->addEventListener(Event::ACTIVATE, Listener([&](Event&) { log.push_back("activate"); }));
    stage->addEventListener(Event::DEACTIVATE, Listener([&](Event&) { log.push_back("deactivate"); }));
    for (bool gained : {false, false, true, true, false}) stage->onFocus(gained);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate"}));
}

}  // namespace
