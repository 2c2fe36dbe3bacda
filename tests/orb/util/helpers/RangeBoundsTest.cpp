/*
 * Tests the range and bounds helpers: OrbRange (start, end), OrbBounds (min, max), OrbRangeBounds
 * (two bounds) and OrbPointRangeBounds (bounds made of pooled OrbPoints). It checks how missing
 * optional arguments are filled from earlier ones in make and in set, and that set writes into the
 * existing objects. It also checks that destroy returns the four points to the pool, and that
 * reflection reaches fields by dotted names and calls set and destroy by name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "orb/math/OrbPoint.h"
#include "orb/util/helpers/OrbBounds.h"
#include "orb/util/helpers/OrbPointRangeBounds.h"
#include "orb/util/helpers/OrbRange.h"
#include "orb/util/helpers/OrbRangeBounds.h"
#include "runtime/Reflect.h"

using orb::math::OrbPoint;
using orb::util::helpers::OrbBounds;
using orb::util::helpers::OrbPointRangeBounds;
using orb::util::helpers::OrbRange;
using orb::util::helpers::OrbRangeBounds;
using runtime::Dynamic;

namespace {

using Limits = std::vector<double>;  // start.min, start.max, end.min, end.max

// Flattens a range bounds to start.min, start.max, end.min, end.max, the order used by the case
// tables.
Limits limitsOf(const OrbRangeBounds<double>& r) {
    return {r.start->min, r.start->max, r.end->min, r.end->max};
}

// start.min, start.max, end.min, end.max as x, y pairs.
Limits pointsOf(const OrbPointRangeBounds& r) {
    return {r.start->min->x, r.start->min->y, r.start->max->x, r.start->max->y,
            r.end->min->x,   r.end->min->y,   r.end->max->x,   r.end->max->y};
}

// Short name for "argument not given" in the case tables.
constexpr std::nullopt_t no = std::nullopt;

}  // namespace

TEST(OrbRange, AMissingEndIsTheStartAndAnExplicitZeroIsKept) {
    // A missing end copies the start, but an explicit 0 is kept, so the test is whether the value
    // was given, not whether it is zero.
    auto r = OrbRange<double>::make(5);
    EXPECT_EQ(r->start, 5);
    EXPECT_EQ(r->end, 5);
    EXPECT_TRUE(r->active);
    EXPECT_EQ(OrbRange<double>::make(5, 0)->end, 0);
    // An int range keeps a colour end value unchanged.
    auto colour = OrbRange<int>::make(static_cast<int>(0xFF000000u), 0x00FFFFFF);
    EXPECT_EQ(colour->end, 0x00FFFFFF);
}

TEST(OrbBounds, MissingMaxIsMinInTheConstructorAndInSet) {
    auto b = OrbBounds<double>::make(5);
    EXPECT_EQ(b->min, 5);
    EXPECT_EQ(b->max, 5);
    b->active = false;
    // set returns the bounds itself and leaves active alone.
    EXPECT_EQ(b->set(2), b);
    EXPECT_EQ(b->min, 2);
    EXPECT_EQ(b->max, 2);
    EXPECT_FALSE(b->active);  // set leaves it
    b->set(3, 0);
    EXPECT_EQ(b->max, 0);
}

TEST(OrbRangeBounds, ConstructorAndSetDefaults) {
    // Each case gives the four optional arguments, the limits after make and the limits after set.
    // The two differ only when end.min comes without end.max: make fills end.max from start.max
    // (5..10), while set fills it from end.min (5..5).
    struct Case {
        const char* what;
        std::optional<double> a, b, c, d;
        Limits made, set;
    } cases[] = {
        {"one limit", 1, no, no, no, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"start only", 0, 10, no, no, {0, 10, 0, 10}, {0, 10, 0, 10}},
        {"end min alone", 0, 10, 5, no, {0, 10, 5, 10}, {0, 10, 5, 5}},
        {"all four", 0, 10, 5, 7, {0, 10, 5, 7}, {0, 10, 5, 7}},
        {"explicit zero max", 5, 0, no, no, {5, 0, 5, 0}, {5, 0, 5, 0}},
        {"explicit zero end", 5, no, 0, no, {5, 5, 0, 5}, {5, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        auto r = OrbRangeBounds<double>::make(*c.a, c.b, c.c, c.d);
        EXPECT_EQ(limitsOf(*r), c.made) << c.what;
        auto start = r->start, end = r->end;
        // Moving every limit away first means the second set must write all four values. Two
        // arguments fill the end from the start, as the check after the loop shows.
        r->set(100, 300);
        r->active = false;
        EXPECT_EQ(r->set(*c.a, c.b, c.c, c.d), r);
        EXPECT_EQ(limitsOf(*r), c.set) << c.what;
        // The same start and end objects remain, so set writes into them in place.
        EXPECT_EQ(r->start, start);  // changed in place
        EXPECT_EQ(r->end, end);
        EXPECT_FALSE(r->active);
    }
    auto r = OrbRangeBounds<double>::make(0, 10);
    r->set(100, 300);
    EXPECT_EQ(limitsOf(*r), (Limits{100, 300, 100, 300}));
}

TEST(OrbPointRangeBounds, ConstructorAndSetFillMissingCoordinatesInOrder) {
    // Arguments run start.min x, y, start.max x, y, end.min x, y, end.max x, y. Here make and set
    // give the same points. For example, {3, no, 7} gives start 3,3 to 7,3 and end 3,3 to 7,3.
    struct Case {
        const char* what;
        std::vector<std::optional<double>> args;
        Limits points;
    } cases[] = {
        {"one argument", {2}, {2, 2, 2, 2, 2, 2, 2, 2}},
        {"start box", {-100, -100, 100, 100}, {-100, -100, 100, 100, -100, -100, 100, 100}},
        {"all eight", {1, 1, 1.5, 1.5, 0, 0, 0, 0}, {1, 1, 1.5, 1.5, 0, 0, 0, 0}},
        {"end min x alone", {0, 0, 0, 0, 4}, {0, 0, 0, 0, 4, 0, 4, 0}},
        {"x only", {3, no, 7}, {3, 3, 7, 3, 3, 3, 7, 3}},
    };
    for (const auto& c : cases) {
        auto a = c.args;
        // Pads missing trailing arguments with nullopt up to eight.
        a.resize(8);
        auto r = OrbPointRangeBounds::make(*a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        EXPECT_EQ(pointsOf(*r), c.points) << c.what;
        r->set(9, 9, 9, 9, 9, 9, 9, 9);
        // Kept to confirm that set writes into the same pooled point.
        auto minPoint = r->start->min;
        r->set(*a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        EXPECT_EQ(pointsOf(*r), c.points) << c.what;
        EXPECT_EQ(r->start->min, minPoint);  // the same point, written in place
        // Returns the points to the pool so the next case starts clean.
        r->destroy();
    }
}

TEST(OrbPointRangeBounds, FourDistinctPooledPointsGoBackOnDestroy) {
    auto r = OrbPointRangeBounds::make(1);
    // All four points must be distinct objects, so destroy returns four to the pool. Each is
    // flagged _inPool and its reference nulled, while the start and end bounds remain.
    std::vector<std::shared_ptr<OrbPoint>> points{r->start->min, r->start->max, r->end->min, r->end->max};
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) EXPECT_NE(points[i], points[j]);
    const int before = OrbPoint::pool().count();
    r->destroy();
    EXPECT_EQ(OrbPoint::pool().count(), before + 4);
    for (const auto& p : points) EXPECT_TRUE(p->_inPool);
    EXPECT_EQ(r->start->min, nullptr);
    EXPECT_EQ(r->end->max, nullptr);
    EXPECT_NE(r->start, nullptr);
    // With the references already null, a second destroy returns nothing, and set has no points to
    // write into.
    r->destroy();  // a second destroy changes nothing
    EXPECT_EQ(OrbPoint::pool().count(), before + 4);
    r->set(5);  // nothing to write into any more
    EXPECT_EQ(r->start->min, nullptr);
}

TEST(OrbRangeBounds, FieldsAndSetByName) {
    auto r = OrbRangeBounds<double>::make(0, 10);
    const Dynamic d = Dynamic::instance(r);
    // Dotted paths reach nested fields: "start.max" reads 10 and "end.min" writes 4.
    EXPECT_EQ(runtime::Reflect::number(d, "start.max"), 10);
    runtime::Reflect::setField(d, "end.min", 4);
    EXPECT_EQ(r->end->min, 4);
    // set called by name with three arguments fills end.max from end.min, giving 1, 2, 3, 3.
    runtime::Reflect::field(d, "set").asFunction()({Dynamic(1), Dynamic(2), Dynamic(3)});
    EXPECT_EQ(limitsOf(*r), (Limits{1, 2, 3, 3}));

    auto p = OrbPointRangeBounds::make(0);
    const Dynamic pd = Dynamic::instance(p);
    // Five arguments match the "end min x alone" case, and destroy called by name nulls the points
    // just as a direct call does.
    runtime::Reflect::field(pd, "set").asFunction()(
        {Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(4)});
    EXPECT_EQ(pointsOf(*p), (Limits{0, 0, 0, 0, 4, 0, 4, 0}));
    EXPECT_EQ(runtime::Reflect::number(pd, "end.max.x"), 4);
    runtime::Reflect::field(pd, "destroy").asFunction()({});
    EXPECT_EQ(p->start->min, nullptr);
}
