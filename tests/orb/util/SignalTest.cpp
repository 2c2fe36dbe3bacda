#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal2.h"
#include "runtime/Exception.h"

using orb::util::OrbSignal0;
using orb::util::OrbSignal2;
using Listener = OrbSignal0::Listener;

namespace {
struct Counter {
    void hit() { ++hits; }
    int hits = 0;
};
}  // namespace

TEST(OrbSignal, SameListenerTwiceIsOneHandler) {
    auto s = OrbSignal0::make();
    Counter c;
    s->add({&c, &Counter::hit});
    s->add({&c, &Counter::hit});
    EXPECT_EQ(s->numListeners(), 1u);
    s->dispatch();
    EXPECT_EQ(c.hits, 1);
    Counter d;
    s->add({&d, &Counter::hit});  // same method, other object
    EXPECT_EQ(s->numListeners(), 2u);
    s->remove({&c, &Counter::hit});
    s->remove({&c, &Counter::hit});  // not listed: nothing
    s->dispatch();
    EXPECT_EQ(c.hits, 1);
    EXPECT_EQ(d.hits, 1);
}

TEST(OrbSignal, ArgumentsInOrder) {
    auto s = OrbSignal2<int, std::string>::make();
    std::vector<std::string> got;
    s->add([&](int a, std::string b) { got.push_back(std::to_string(a) + b); });
    s->dispatch(3, "x");
    EXPECT_EQ(got, (std::vector<std::string>{"3x"}));
}

// Changes made during a dispatch, from a table of scripts.
TEST(OrbSignal, ChangesDuringDispatch) {
    struct Case {
        const char* name;
        std::vector<std::string> first, second;
    };
    std::vector<std::string> calls;
    auto s = OrbSignal0::make();
    Listener a, b, c, d;
    d = Listener([&] { calls.push_back("D"); });
    b = Listener([&] { calls.push_back("B"); });
    c = Listener([&] { calls.push_back("C"); });

    // A removes B: all three called, B gone afterwards.
    a = Listener([&] {
        calls.push_back("A");
        s->remove(b);
    });
    s->add(a);
    s->add(b);
    s->add(c);
    s->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C"}));
    calls.clear();
    s->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "C"}));

    // A adds D: D is called in the same dispatch, last.
    auto s2 = OrbSignal0::make();
    calls.clear();
    Listener a2([&] {
        calls.push_back("A");
        s2->add(d);
    });
    s2->add(a2);
    s2->add(b);
    s2->add(c);
    s2->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "D"}));

    // Removed and added again during one dispatch: removed.
    auto s3 = OrbSignal0::make();
    calls.clear();
    Listener a3([&] {
        calls.push_back("A");
        s3->remove(b);
        s3->add(b);
    });
    s3->add(a3);
    s3->add(b);
    s3->dispatch();
    EXPECT_FALSE(s3->has(b));
}

TEST(OrbSignal, OnceHandlers) {
    auto s = OrbSignal0::make();
    int n = 0;
    Listener l([&] { ++n; });
    s->addOnce(l);
    s->addOnce(l);
    s->dispatch();
    s->dispatch();
    EXPECT_EQ(n, 1);
    s->addOnce(l);
    try {
        s->add(l);
        FAIL() << "expected an exception";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(
            e.text(),
            "You cannot addOnce() then add() the same listener without removing the relationship first.");
    }
    EXPECT_EQ(s->numListeners(), 1u);
}

TEST(OrbSignal, NestedDispatchSkipsNobody) {
    // A dispatches the signal again once; C removes B during the outer pass.
    auto s = OrbSignal0::make();
    std::vector<std::string> calls;
    int depth = 0;
    Listener a, b, c, d;
    a = Listener([&] {
        calls.push_back("A");
        if (depth++ == 0) s->dispatch();
    });
    b = Listener([&] { calls.push_back("B"); });
    c = Listener([&] {
        calls.push_back("C");
        s->remove(b);
        s->remove(a);
    });
    d = Listener([&] { calls.push_back("D"); });
    s->add(a);
    s->add(b);
    s->add(c);
    s->add(d);
    s->dispatch();
    // Inner pass: A B C D; outer pass goes on with B C D, nobody skipped.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A", "B", "C", "D", "B", "C", "D"}));
    EXPECT_FALSE(s->has(a));
    EXPECT_FALSE(s->has(b));
    EXPECT_TRUE(s->has(c));
    EXPECT_TRUE(s->has(d));
}

TEST(OrbSignal, ThrowingListenerDoesNotWedgeTheSignal) {
    auto s = OrbSignal0::make();
    int later = 0;
    Listener boom([] { throw std::runtime_error("boom"); });
    Listener counted([&] { ++later; });
    s->add(boom);
    s->add(counted);
    EXPECT_THROW(s->dispatch(), std::runtime_error);
    EXPECT_FALSE(s->processingListeners);
    // A removal after the failure takes effect at once.
    s->remove(boom);
    EXPECT_FALSE(s->has(boom));
    s->dispatch();
    EXPECT_EQ(later, 1);
}

TEST(OrbSignal, ListenerMayDestroyOrDropTheSignal) {
    auto s = OrbSignal0::make();
    int after = 0;
    s->add([&] { s->destroy(); });
    s->add([&] { ++after; });
    s->dispatch();
    EXPECT_EQ(after, 0);
    s->dispatch();  // destroyed: nothing happens

    auto t = OrbSignal0::make();
    std::weak_ptr<OrbSignal0> watch = t;
    t->add([&] { t.reset(); });
    t->dispatch();
    EXPECT_TRUE(watch.expired());
}

TEST(OrbSignal, EmptyListenerIgnored) {
    auto s = OrbSignal0::make();
    s->add(nullptr);
    s->remove(nullptr);
    EXPECT_EQ(s->numListeners(), 0u);
    s->dispatch();
}

namespace {
// A shared-owned listener that hooks itself up by a raw binding, as the
// engine's managers do.
struct Hooked : std::enable_shared_from_this<Hooked> {
    static inline int calls = 0;
    void hit() { ++calls; }
};
}  // namespace

TEST(OrbSignal, ListenerWhoseObjectIsDroppedDuringTheDispatchIsNotCalled) {
    Hooked::calls = 0;
    auto s = OrbSignal0::make();
    auto hooked = std::make_shared<Hooked>();
    std::weak_ptr<Hooked> weak = hooked;
    // The first listener drops the last owner of the second one's object,
    // which never unhooks itself.
    s->add([&] { hooked.reset(); });
    s->add({hooked.get(), &Hooked::hit});
    s->dispatch();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(Hooked::calls, 0);
    s->dispatch();  // and not in later dispatches either
    EXPECT_EQ(Hooked::calls, 0);
}
