// Shared arrays: what was handed out never changes, and storage nobody else
// holds is written again in place.
#include "stagekit/display/SharedArray.h"

#include <gtest/gtest.h>

#include <random>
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

// Every edit, in a long mixed sequence, leaves the array equal to a plain
// vector given the same edits, and every copy taken on the way keeps what it
// saw. Storage kept past the end after a clear, pop or shrink must never show
// through: grown values read T() until written.
TEST(SharedArray, MixedEditsMatchAPlainVectorAndCopiesKeepTheirContents) {
    std::mt19937 random(29);
    SharedArray<double> a;
    std::vector<double> model;
    std::vector<std::pair<SharedArray<double>, std::vector<double>>> copies;
    for (int step = 0; step < 4000; ++step) {
        const int op = static_cast<int>(random() % 9);
        const double value = static_cast<double>(random() % 1000) + 1;
        const std::size_t n = random() % 7;
        switch (op) {
            case 0:
            case 1: {
                double* p = a.grow(n);
                for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(p[i], 0.0) << "step " << step;
                if (n > 0) p[n - 1] = value;
                model.resize(model.size() + n);
                if (n > 0) model.back() = value;
                break;
            }
            case 2:
                a.push_back(value);
                model.push_back(value);
                break;
            case 3:
                if (!model.empty()) {
                    a.pop_back();
                    model.pop_back();
                }
                break;
            case 4:
                a.resize(n * 3, value);
                model.resize(n * 3, value);
                break;
            case 5:
                if (!model.empty()) {
                    a.set(n % model.size(), value);
                    model[n % model.size()] = value;
                }
                break;
            case 6:
                if (random() % 4 == 0) {
                    a.assign(n, value);
                    model.assign(n, value);
                } else {
                    a.clear();
                    model.clear();
                }
                break;
            case 7:
                copies.emplace_back(a, model);
                break;
            default:
                if (!copies.empty())
                    copies.erase(copies.begin() + static_cast<long>(random() % copies.size()));
                break;
        }
        ASSERT_EQ(a, model) << "step " << step;
        ASSERT_EQ(a.size(), model.size());
    }
    for (const auto& [copy, seen] : copies) EXPECT_EQ(copy, seen);
}

TEST(SharedArray, TwoCopiesGrowingApartKeepTheirOwnValues) {
    SharedArray<double> a;
    for (int i = 0; i < 8; ++i) a.grow(1)[0] = i;
    a.clear();
    a.grow(2)[1] = 1;
    // b shares a's storage, which has room past the end for both.
    SharedArray<double> b = a;
    a.grow(2)[1] = 2;
    b.grow(2)[1] = 3;
    EXPECT_EQ(a, (std::vector<double>{0, 1, 0, 2}));
    EXPECT_EQ(b, (std::vector<double>{0, 1, 0, 3}));
}

TEST(SharedArray, AClearedArrayRefilledToTheSameSizeKeepsItsStorage) {
    SharedArray<double> a;
    for (int frame = 0; frame < 3; ++frame) {
        a.clear();
        for (int q = 0; q < 500; ++q) a.grow(4)[3] = q;
        ASSERT_EQ(a.size(), 2000u);
        EXPECT_EQ(a[4 * 499 + 3], 499);
        EXPECT_EQ(a[4 * 499], 0);
    }
    const double* storage = a.data();
    a.clear();
    for (int q = 0; q < 500; ++q) a.grow(4);
    EXPECT_EQ(a.data(), storage);
}

}  // namespace
