/*
 * Tests the pooled OrbPoint and OrbRect types and OrbCallbackPoint. get takes an object from a
 * shared pool; weak marks an argument that the method using it hands back to the pool; put returns
 * an object once. Callback points fire x, y and xy callbacks on every whole write and never enter
 * the pool. Rectangle tests cover intersection, including a caller-supplied result, and the bounds
 * of a rotated rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "orb/math/OrbCallbackPoint.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRect.h"
#include "runtime/Reflect.h"

using orb::math::OrbCallbackPoint;
using orb::math::OrbPoint;
using orb::math::OrbRect;

// distanceTo consumes a weak argument: the point is put back, its weak flag is cleared, and the
// pool grows by one. The pool hands that same point out on the next get.
TEST(OrbPoint, DistanceToWeakPointReturnsItToThePool) {
    auto p = OrbPoint::get(3, 4);
    auto w = OrbPoint::weak(0, 0);
    const int before = OrbPoint::pool().count();
    EXPECT_DOUBLE_EQ(p->distanceTo(w), 5);
    EXPECT_TRUE(w->_inPool);
    EXPECT_FALSE(w->_weak);
    EXPECT_EQ(OrbPoint::pool().count(), before + 1);
    // The weak point is the next one handed out.
    EXPECT_EQ(OrbPoint::get().get(), w.get());
}

// A point from get is not weak, so distanceTo leaves it out of the pool.
TEST(OrbPoint, NonWeakArgumentStaysWithTheCaller) {
    auto p = OrbPoint::get(0, 0);
    auto q = OrbPoint::get(6, 8);
    EXPECT_DOUBLE_EQ(p->distanceTo(q), 10);
    EXPECT_FALSE(q->_inPool);
}

// The second put finds the point already pooled and does not store it again.
TEST(OrbPoint, PutTwiceStoresOnce) {
    auto p = OrbPoint::get(1, 2);
    const int before = OrbPoint::pool().count();
    p->put();
    p->put();
    EXPECT_EQ(OrbPoint::pool().count(), before + 1);
}

// A point from make starts outside the pool. After put, the next get returns it with the new
// coordinates and takes it out again.
TEST(OrbPoint, ConstructedPointIsAdoptedByItsFirstPut) {
    auto p = OrbPoint::make(5, 6);
    EXPECT_FALSE(p->_inPool);
    p->put();
    auto q = OrbPoint::get(7, 8);
    EXPECT_EQ(q.get(), p.get());
    EXPECT_EQ(q->x, 7);
    EXPECT_FALSE(q->_inPool);
}

// The angle follows atan2(y, x): (0, -1) gives -pi/2 and (-1, 0) gives pi.
TEST(OrbPoint, Radians) {
    struct Case {
        double x, y, want;
    } cases[] = {
        {0, -1, -std::numbers::pi / 2}, {-1, 0, std::numbers::pi}, {1, 0, 0}, {0, 1, std::numbers::pi / 2}};
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(OrbPoint::make(c.x, c.y)->get_radians(), c.want) << c.x << "," << c.y;
}

// Writing x by name through Reflect goes through the setter, so the callback fires exactly once.
// Reading it back by name returns the stored value.
TEST(OrbPoint, NamedAccessGoesThroughTheSetters) {
    int calls = 0;
    auto p = OrbCallbackPoint::make([&](std::shared_ptr<orb::math::OrbBasePoint>) { ++calls; });
    runtime::Reflect::setField(runtime::Dynamic::instance(p), "x", 4.5);
    EXPECT_EQ(p->x, 4.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(runtime::Reflect::number(runtime::Dynamic::instance(p), "x"), 4.5);
}

// With one callback given, it is used for x, y and the pair, so set fires it three times.
TEST(OrbCallbackPoint, XCallbackStandsForAllThree) {
    int calls = 0;
    auto p = OrbCallbackPoint::make([&](std::shared_ptr<orb::math::OrbBasePoint>) { ++calls; });
    p->set(1, 2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(p->x, 1);
    EXPECT_EQ(p->y, 2);
}

// Every write of both coordinates goes through the setters in the same order,
// whether or not the caller takes the point back: x first (y still old), then
// y, then the callback for the pair.
TEST(OrbCallbackPoint, EveryWholeWriteFiresTheSameCallbacksInOrder) {
    using Write = std::function<void(const std::shared_ptr<OrbPoint>&)>;
    // Each route must produce the same three callbacks. For addPoint, (1, 2) plus (6, 7) gives (7,
    // 9), the same target as the other writes.
    const struct Case {
        const char* name;
        Write write;
    } cases[] = {
        {"set", [](const auto& p) { EXPECT_EQ(p->set(7, 9).get(), p.get()); }},
        {"setXY", [](const auto& p) { p->setXY(7, 9); }},
        {"copyFrom", [](const auto& p) { p->copyFrom(OrbPoint::weak(7, 9)); }},
        {"addPoint", [](const auto& p) { p->addPoint(OrbPoint::weak(6, 7)); }},
    };
    for (const auto& c : cases) {
        std::vector<std::string> seen;
        auto record = [&seen](const char* what) {
            return [&seen, what](std::shared_ptr<orb::math::OrbBasePoint> q) {
                seen.push_back(std::string(what) + " " + std::to_string(int(q->x)) + "," +
                               std::to_string(int(q->y)));
            };
        };
        auto p = OrbCallbackPoint::make(record("x"), record("y"), record("xy"));
        // These direct field writes fire no callback: the expected list holds only the three
        // entries from c.write.
        p->x = 1;
        p->y = 2;
        c.write(p);
        EXPECT_EQ(seen, (std::vector<std::string>{"x 7,2", "y 7,9", "xy 7,9"})) << c.name;
    }
}

// put does nothing to a callback point. After destroy, a later set calls none of the dropped
// callbacks.
TEST(OrbCallbackPoint, IsNeverPooledAndDestroyDropsCallbacks) {
    int calls = 0;
    auto p = OrbCallbackPoint::make([&](std::shared_ptr<orb::math::OrbBasePoint>) { ++calls; });
    const int before = OrbPoint::pool().count();
    p->put();
    EXPECT_FALSE(p->_inPool);
    EXPECT_EQ(OrbPoint::pool().count(), before);
    p->destroy();
    p->set(3, 3);
    EXPECT_EQ(calls, 0);
}

// (0,0,10,10) overlaps (5,5,10,10) on the square from 5 to 10, giving (5,5,5,5).
TEST(OrbRect, Intersection) {
    auto a = OrbRect::get(0, 0, 10, 10);
    auto r = a->intersection(OrbRect::weak(5, 5, 10, 10));
    EXPECT_EQ(r->x, 5);
    EXPECT_EQ(r->y, 5);
    EXPECT_EQ(r->width, 5);
    EXPECT_EQ(r->height, 5);

    // Touching edges: the caller's result is left as it was.
    auto mine = OrbRect::get(1, 2, 3, 4);
    // Its left edge at 10 meets a's right edge at 10, so the overlap has no width.
    auto touching = OrbRect::weak(10, 0, 5, 5);
    auto same = a->intersection(touching, mine);
    EXPECT_EQ(same.get(), mine.get());
    EXPECT_EQ(mine->x, 1);
    EXPECT_EQ(mine->height, 4);
    // The weak argument goes back to the pool even when the caller's result is left untouched.
    EXPECT_TRUE(touching->_inPool);
}

// A 10 by 20 rectangle turned 90 degrees about the origin covers x from -20 to 0, so it is 20 wide
// and 10 high. Turning 180 degrees about its own centre (5, 10) leaves the same box. -90 and 270
// agree.
TEST(OrbRect, RotatedBounds) {
    struct Case {
        double degrees, ox, oy;
        double x, y, w, h;
    } cases[] = {
        {90, 0, 0, -20, 0, 20, 10},  {360, 0, 0, 0, 0, 10, 20},   {180, 5, 10, 0, 0, 10, 20},
        {-90, 0, 0, 0, -10, 20, 10}, {270, 0, 0, 0, -10, 20, 10},
    };
    for (auto c : cases) {
        auto r = OrbRect::get(0, 0, 10, 20)->getRotatedBounds(c.degrees, OrbPoint::weak(c.ox, c.oy));
        EXPECT_NEAR(r->x, c.x, 1e-9) << c.degrees;
        EXPECT_NEAR(r->y, c.y, 1e-9) << c.degrees;
        EXPECT_NEAR(r->width, c.w, 1e-9) << c.degrees;
        EXPECT_NEAR(r->height, c.h, 1e-9) << c.degrees;
    }
}

// The result may be the rectangle itself. A null origin gives the same box as the 90-degree case
// about (0, 0).
TEST(OrbRect, RotatedBoundsIntoItself) {
    auto r = OrbRect::get(0, 0, 10, 20);
    auto same = r->getRotatedBounds(90, nullptr, r);
    EXPECT_EQ(same.get(), r.get());
    EXPECT_NEAR(r->x, -20, 1e-9);
    EXPECT_NEAR(r->width, 20, 1e-9);
    EXPECT_NEAR(r->height, 10, 1e-9);
}

// The double put stores r once. weak then takes it out of the pool, sets _weak and clears _inPool.
TEST(OrbRect, PoolCycle) {
    auto r = OrbRect::get(1, 1, 1, 1);
    r->put();
    r->put();
    auto s = OrbRect::weak(2, 2, 2, 2);
    EXPECT_EQ(s.get(), r.get());
    EXPECT_TRUE(s->_weak);
    EXPECT_FALSE(s->_inPool);
}
