#include "runtime/Func.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int twice(int x) { return 2 * x; }
int thrice(int x) { return 3 * x; }

struct Counter {
    int n = 0;
    int add(int x) { return n += x; }
    int sub(int x) { return n -= x; }
};

struct Base {
    virtual ~Base() = default;
    virtual int f(int x) { return x; }
};
struct Derived : Base {
    int f(int x) override { return x + 100; }
};

using F = runtime::Func<int(int)>;

TEST(Func, EqualityTable) {
    Counter a, b;
    auto lambda = [](int x) { return x; };
    F closure = lambda;
    F closureCopy = closure;
    F otherClosure = lambda;  // a second closure made from the same lambda object

    struct Case {
        const char* what;
        F x, y;
        bool equal;
    };
    const Case cases[] = {
        {"same free function", F(&twice), F(&twice), true},
        {"different free functions", F(&twice), F(&thrice), false},
        {"same method of the same object", F(&a, &Counter::add), F(&a, &Counter::add), true},
        {"same method of two objects", F(&a, &Counter::add), F(&b, &Counter::add), false},
        {"two methods of one object", F(&a, &Counter::add), F(&a, &Counter::sub), false},
        {"two closures", F([](int x) { return x; }), F([](int x) { return x; }), false},
        {"a closure and its copy", closure, closureCopy, true},
        {"two closures from one lambda", closure, otherClosure, false},
        {"free function and closure", F(&twice), F([](int x) { return twice(x); }), false},
        {"two nulls", F(), F(nullptr), true},
        {"null and a function", F(), F(&twice), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x == c.y, c.equal) << c.what;
        EXPECT_EQ(c.y == c.x, c.equal) << c.what << " (reversed)";
    }
}

TEST(Func, CallsReachTheRightTarget) {
    Counter a;
    F add(&a, &Counter::add);
    add(5);
    add(2);
    EXPECT_EQ(a.n, 7);
    EXPECT_EQ(F(&twice)(21), 42);

    // A virtual method bound through a base pointer calls the override, and it
    // equals the same method bound through the derived pointer.
    Derived d;
    F viaBase(static_cast<Base*>(&d), &Base::f);
    F viaDerived(&d, &Base::f);
    EXPECT_EQ(viaBase(1), 101);
    EXPECT_TRUE(viaBase == viaDerived);
}

TEST(Func, SharedObjectIsKeptAlive) {
    std::weak_ptr<Counter> weak;
    F f;
    {
        auto c = std::make_shared<Counter>();
        weak = c;
        f = F(c, &Counter::add);
    }
    EXPECT_FALSE(weak.expired());
    EXPECT_EQ(f(3), 3);
    f = nullptr;
    EXPECT_TRUE(weak.expired());
}

// An object owned by shared pointers that listens through a raw binding.
struct Listener : std::enable_shared_from_this<Listener> {
    static inline int calls = 0;
    static inline bool freed = false, aliveAfterDrop = false;
    ~Listener() { freed = true; }
    int add(int x) {
        ++calls;
        return x + 1;
    }
    void drop(std::shared_ptr<Listener>& slot) {
        slot.reset();
        aliveAfterDrop = !freed;
    }
};

TEST(Func, RawBindingOfASharedObjectDoesNothingOnceItIsGone) {
    Listener::calls = 0;
    auto owner = std::make_shared<Listener>();
    F f(owner.get(), &Listener::add);
    F same(owner.get(), &Listener::add);
    EXPECT_EQ(f(1), 2);
    EXPECT_EQ(Listener::calls, 1);
    // The binding does not keep the object alive.
    std::weak_ptr<Listener> weak = owner;
    owner.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(f(1), 0);  // R's default value, the method is not called
    EXPECT_EQ(Listener::calls, 1);
    EXPECT_TRUE(f == same);  // identity is still the object and method

    // An object that is not shared-owned when bound is the caller's to keep
    // alive, as before.
    Listener onStack;
    F plain(&onStack, &Listener::add);
    EXPECT_EQ(plain(4), 5);
    EXPECT_EQ(Listener::calls, 2);
}

TEST(Func, RawBindingKeepsItsObjectAliveDuringTheCall) {
    // The object drops its own last owner while its method runs; the method
    // still finishes on a live object, which is freed after the call.
    auto slot = std::make_shared<Listener>();
    std::weak_ptr<Listener> weak = slot;
    runtime::Func<void(std::shared_ptr<Listener>&)> drop(slot.get(), &Listener::drop);
    Listener::freed = Listener::aliveAfterDrop = false;
    drop(slot);
    EXPECT_TRUE(Listener::aliveAfterDrop);
    EXPECT_FALSE(slot);
    EXPECT_TRUE(weak.expired());
}

TEST(Func, NullIsFalseAndThrowsWhenCalled) {
    F f;
    EXPECT_FALSE(f);
    EXPECT_TRUE(f == nullptr);
    EXPECT_THROW(f(1), std::bad_function_call);
}

}  // namespace
