// Shared arrays: what was handed out never changes, and storage nobody else
// holds is written again in place.
#include "stagekit/display/SharedArray.h"

#include <gtest/gtest.h>

#include <vector>

using stagekit::display::SharedArray;

namespace {

SharedArray<double> filled(std::initializer_list<double> values) {
    SharedArray<double> a;
    for (double v : values) a.push_back(v);
    return a;
}

TEST(SharedArray, ACopySharesTheStorageUntilEitherSideWrites) {
    SharedArray<double> a = filled({1, 2, 3});
    SharedArray<double> held = a;
    EXPECT_EQ(held.data(), a.data());
    EXPECT_TRUE(a.shared());

    // Each write that follows sharing leaves the held contents alone.
    struct Step {
        const char* name;
        void (*change)(SharedArray<double>&);
        std::vector<double> after;
    } steps[] = {
        {"set", [](SharedArray<double>& x) { x.set(0, 9); }, {9, 2, 3}},
        {"push", [](SharedArray<double>& x) { x.push_back(4); }, {1, 2, 3, 4}},
        {"pop", [](SharedArray<double>& x) { x.pop_back(); }, {1, 2}},
        {"grow", [](SharedArray<double>& x) { x.grow(2)[1] = 7; }, {1, 2, 3, 0, 7}},
        {"clear then write",
         [](SharedArray<double>& x) {
             x.clear();
             x.push_back(5);
         },
         {5}},
        {"assign", [](SharedArray<double>& x) { x.assign(2, 6); }, {6, 6}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        SharedArray<double> writer = filled({1, 2, 3});
        const SharedArray<double> recorded = writer;
        s.change(writer);
        EXPECT_EQ(writer, s.after);
        EXPECT_EQ(recorded, (std::vector<double>{1, 2, 3}));
        EXPECT_NE(writer.data(), recorded.data());
        EXPECT_FALSE(writer.shared());
    }
}

TEST(SharedArray, StorageThatIsNoLongerHeldIsReusedAfterAClear) {
    SharedArray<double> a;
    for (int i = 0; i < 1000; ++i) a.push_back(i);
    const double* storage = a.data();
    {
        SharedArray<double> recorded = a;
        // Cleared while still held: the holder keeps its contents...
        a.clear();
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(recorded.size(), 1000u);
        EXPECT_EQ(recorded[999], 999);
    }
    // ...and once it lets go, the next write goes into the same storage.
    a.push_back(42);
    EXPECT_EQ(a.data(), storage);
    EXPECT_EQ(a, (std::vector<double>{42}));

    // Still held at the write: fresh storage, room kept for as much as before.
    SharedArray<double> recorded = a;
    a.clear();
    a.push_back(1);
    EXPECT_NE(a.data(), storage);
    EXPECT_EQ(recorded, (std::vector<double>{42}));
    const double* fresh = a.data();
    for (int i = 0; i < 900; ++i) a.push_back(i);
    EXPECT_EQ(a.data(), fresh);
}

TEST(SharedArray, EmptyArraysAndViews) {
    SharedArray<int> none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.span().size(), 0u);
    EXPECT_EQ(none, std::vector<int>{});
    SharedArray<int> taken(std::vector<int>{4, 5});
    EXPECT_EQ(taken.span().size(), 2u);
    EXPECT_EQ(taken.toVector(), (std::vector<int>{4, 5}));
    taken.clear();
    EXPECT_EQ(taken.span().size(), 0u);
    EXPECT_EQ(taken.begin(), taken.end());
}

}  // namespace
