// The benchmarks' counting allocator: every way of taking heap memory
// counts once, for the whole process and for the calling thread; freeing
// does not count, and another thread's allocations count for the process
// only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "support/CountingAllocator.h"

using benchsupport::allocationsHere;
using benchsupport::allocationsTotal;

namespace {

// Keeps the compiler from removing an allocation whose result is unused.
void* volatile sink = nullptr;

// Stores the block where the optimiser cannot see it unused.
template <class T>
T* keep(T* p) {
    sink = p;
    return p;
}

struct Way {
    const char* name;
    void (*allocate)();
};

const Way kWays[] = {
    {"malloc", [] { std::free(keep(std::malloc(24))); }},
    {"calloc", [] { std::free(keep(std::calloc(3, 8))); }},
    {"realloc of null", [] { std::free(keep(std::realloc(nullptr, 40))); }},
    {"aligned_alloc", [] { std::free(keep(std::aligned_alloc(64, 128))); }},
    {"posix_memalign",
     [] {
         void* p = nullptr;
         ASSERT_EQ(posix_memalign(&p, 32, 100), 0);
         std::free(keep(p));
     }},
    {"new", [] { delete keep(new int(5)); }},
    {"new[]", [] { delete[] keep(new char[300]); }},
    {"aligned new",
     [] {
         struct alignas(128) Wide {
             char c[128];
         };
         delete keep(new Wide());
     }},
};

TEST(CountingAllocator, EveryWayOfAllocatingCountsOnceHereAndInTheTotal) {
    for (const Way& way : kWays) {
        const auto here = allocationsHere(), total = allocationsTotal();
        way.allocate();
        EXPECT_EQ(allocationsHere() - here, 1u) << way.name;
        // Other threads (none run here) can only add to the total.
        EXPECT_GE(allocationsTotal() - total, 1u) << way.name;
    }
}

TEST(CountingAllocator, FreeingAndReusingCountsNothingButNewBlocks) {
    std::vector<int> v;
    v.reserve(1000);
    const auto here = allocationsHere();
    for (int i = 0; i < 1000; ++i) v.push_back(i);  // within capacity
    v.clear();
    EXPECT_EQ(allocationsHere(), here);
    delete keep(new int(1));
    EXPECT_EQ(allocationsHere(), here + 1);
}

TEST(CountingAllocator, AnotherThreadCountsInTheTotalOnly) {
    const auto here = allocationsHere(), total = allocationsTotal();
    std::uint64_t threadHere = 0;
    // The thread object itself may allocate here (its state), so count the
    // thread's own allocations from inside it.
    std::thread t([&threadHere] {
        const auto before = allocationsHere();
        for (int i = 0; i < 50; ++i) std::free(keep(std::malloc(16)));
        threadHere = allocationsHere() - before;
    });
    t.join();
    EXPECT_EQ(threadHere, 50u);
    EXPECT_LT(allocationsHere() - here, 50u);
    EXPECT_GE(allocationsTotal() - total, 50u);
}

}  // namespace
