#include "runtime/Heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__GLIBC__)
// A block of `bytes` taken, touched and given back; reports how many blocks
// were separately mapped while it was held and the heap's free bytes after.
struct BlockTrip {
    std::size_t mappedWhileHeld = 0;
    std::size_t freeAfter = 0;
};

BlockTrip trip(std::size_t bytes) {
    const std::size_t mappedBefore = mallinfo2().hblks;
    void* volatile block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    BlockTrip t;
    t.mappedWhileHeld = mallinfo2().hblks - mappedBefore;
    std::free(block);
    t.freeAfter = mallinfo2().fordblks;
    return t;
}
#endif

TEST(Heap, LargeFrameBlocksStayInTheHeapOnceTuned) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library has no allocator settings";
#else
    const std::size_t block = std::size_t(8) << 20;
    ASSERT_LT(block, runtime::Heap::kMapThreshold);
    ASSERT_TRUE(runtime::Heap::tuneForFrames());
    EXPECT_TRUE(runtime::Heap::tuned());
    // A second call changes nothing and still reports the settings in force.
    EXPECT_TRUE(runtime::Heap::tuneForFrames());

    for (int round = 0; round < 3; ++round) {
        BlockTrip t = trip(block);
        EXPECT_EQ(t.mappedWhileHeld, 0u) << "round " << round << ": the block got a mapping of its own";
        EXPECT_GE(t.freeAfter, block) << "round " << round << ": the freed block went back to the system";
    }
#endif
}

}  // namespace
