/*
 * Checks the object pool and the release helpers against small fakes. Thing counts its destroy and
 * put calls, FakeBitmap records its size and disposal, and Parent holds one child and counts
 * removals. The pool tests cover three cases: get on an empty pool, put destroying and storing
 * objects last in first out, and putUnsafe skipping the duplicate check. The helper tests show
 * that each helper calls the release method and returns an empty pointer meant to be assigned back
 * to the field, and that empty inputs do nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "orb/util/IOrbPooled.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbPool.h"

using orb::util::OrbDestroyUtil;
using orb::util::OrbPool;

namespace {
// The counters let a test tell whether the pool or a helper called destroy or put, and how many
// times.
struct Thing : orb::util::IOrbPooled {
    static std::shared_ptr<Thing> make() { return std::make_shared<Thing>(); }
    void destroy() override { ++destroyed; }
    void put() override { ++puts; }
    int destroyed = 0;
    int puts = 0;
};

struct FakeBitmap {
    int get_width() const { return w; }
    int get_height() const { return h; }
    void dispose() { disposed = true; }
    int w, h;
    bool disposed = false;
};

struct Parent {
    // Containment is pointer identity, so only the exact child held here lets the helper's
    // removeChild go through.
    bool contains(const std::shared_ptr<int>& c) const { return c == child; }
    void removeChild(const std::shared_ptr<int>&) {
        child = nullptr;
        ++removals;
    }
    std::shared_ptr<int> child;
    int removals = 0;
};
}  // namespace

// Get on an empty pool builds a new object without recording it, so count and capacity stay 0. The
// first put destroys it once and stores it, and the next get hands back that same object.
TEST(OrbPool, EmptyPoolCreatesAndPutStoresInSlotZero) {
    OrbPool<Thing> pool;
    auto a = pool.get();
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(pool.capacity(), 0);
    pool.put(a);
    EXPECT_EQ(a->destroyed, 1);
    EXPECT_EQ(pool.count(), 1);
    EXPECT_EQ(pool.get().get(), a.get());
}

TEST(OrbPool, LastInFirstOutAndNoSecondReturn) {
    OrbPool<Thing> pool;
    auto a = Thing::make(), b = Thing::make();
    pool.put(a);
    pool.put(b);
    pool.put(b);  // already waiting: neither destroyed again nor counted
    EXPECT_EQ(b->destroyed, 1);
    EXPECT_EQ(pool.count(), 2);
    // Last in first out: b went in second and comes out first.
    EXPECT_EQ(pool.get().get(), b.get());
    EXPECT_EQ(pool.get().get(), a.get());
    // Handed out again, a may come back even though a stale slot holds it.
    pool.put(a);
    // Both gets emptied the count, so returning a gives 1. Each accepted put destroys, so a's
    // count rises to 2.
    EXPECT_EQ(pool.count(), 1);
    EXPECT_EQ(a->destroyed, 2);
}

// putUnsafe skips the check that refused b's second put above. The same object fills two slots and
// get hands it out twice.
TEST(OrbPool, PutUnsafeStoresTwice) {
    OrbPool<Thing> pool;
    auto a = Thing::make();
    pool.putUnsafe(a);
    pool.putUnsafe(a);
    EXPECT_EQ(pool.count(), 2);
    EXPECT_EQ(pool.get().get(), a.get());
    EXPECT_EQ(pool.get().get(), a.get());
}

TEST(OrbPool, NullChangesNothing) {
    OrbPool<Thing> pool;
    pool.put(nullptr);
    pool.putUnsafe(nullptr);
    EXPECT_EQ(pool.count(), 0);
    EXPECT_EQ(OrbDestroyUtil::destroy(std::shared_ptr<Thing>()), nullptr);
    EXPECT_EQ(OrbDestroyUtil::put(std::shared_ptr<Thing>()), nullptr);
    EXPECT_EQ(OrbDestroyUtil::dispose(std::shared_ptr<FakeBitmap>()), nullptr);
}

TEST(OrbDestroyUtil, HelpersReleaseAndReturnEmpty) {
    auto t = Thing::make();
    auto field = t;
    // The result is assigned back to the field. Destroy runs once and the field ends empty while t
    // still owns the object.
    field = OrbDestroyUtil::destroy(field);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(t->destroyed, 1);
    field = t;
    field = OrbDestroyUtil::put(field);
    EXPECT_EQ(t->puts, 1);

    auto arr = std::make_shared<std::vector<std::shared_ptr<Thing>>>();
    arr->push_back(t);
    arr->push_back(nullptr);
    arr->push_back(Thing::make());
    auto other = arr;
    auto released = OrbDestroyUtil::destroyArray(arr);
    EXPECT_EQ(released, nullptr);
    EXPECT_TRUE(other->empty());  // the array object itself stays, emptied
    EXPECT_EQ(t->destroyed, 2);
}

TEST(OrbDestroyUtil, DisposeIfNotEqual) {
    auto b = std::make_shared<FakeBitmap>(FakeBitmap{16, 16});
    // A matching size returns the bitmap untouched. Any mismatch disposes it and returns empty,
    // and a NaN width equals nothing, so it counts as a mismatch.
    EXPECT_EQ(OrbDestroyUtil::disposeIfNotEqual(b, 16, 16), b);
    EXPECT_FALSE(b->disposed);
    EXPECT_EQ(OrbDestroyUtil::disposeIfNotEqual(b, 16, 8), nullptr);
    EXPECT_TRUE(b->disposed);
    auto c = std::make_shared<FakeBitmap>(FakeBitmap{4, 4});
    EXPECT_EQ(OrbDestroyUtil::disposeIfNotEqual(c, NAN, 4), nullptr);
}

TEST(OrbDestroyUtil, RemoveChildOnlyWhenContained) {
    auto parent = std::make_shared<Parent>();
    auto child = std::make_shared<int>(1);
    auto stranger = std::make_shared<int>(2);
    parent->child = child;
    // stranger is not contained, so removeChild is not called. The null parent at the end must
    // simply return.
    OrbDestroyUtil::removeChild(parent, stranger);
    EXPECT_EQ(parent->removals, 0);
    OrbDestroyUtil::removeChild(parent, child);
    EXPECT_EQ(parent->removals, 1);
    OrbDestroyUtil::removeChild(std::shared_ptr<Parent>(), child);
}
