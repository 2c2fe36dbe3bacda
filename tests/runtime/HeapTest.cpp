#include "runtime/Heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "tests/support/SourcePaths.h"
#include "tests/support/Unavailable.h"

namespace {

// Only the C library's own allocator takes the settings (not
// AddressSanitizer's, which stands in for it).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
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
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator stands in for the C library's and takes
    // none of its settings: the tuning reports that it did not happen.
    EXPECT_FALSE(runtime::Heap::tuneForFrames());
    EXPECT_FALSE(runtime::Heap::tuned());
#elif !defined(__GLIBC__)
    ORB_UNAVAILABLE() << "the C library has no allocator settings";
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

namespace {

TEST(Heap, HugePageTunableIsReadAndAdded) {
    struct Case {
        const char* tunables;
        std::optional<bool> setting;
        const char* added;
    };
    const Case cases[] = {
        {nullptr, std::nullopt, "glibc.malloc.hugetlb=1"},
        {"", std::nullopt, "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1", true, nullptr},
        {"glibc.malloc.hugetlb=0", false, nullptr},
        {"glibc.malloc.hugetlb=2", true, nullptr},
        {"glibc.malloc.tcache_count=0", std::nullopt, "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=1:glibc.malloc.hugetlb=0", false, nullptr},  // the last one counts
        {"x.glibc.malloc.hugetlb=1", std::nullopt, "x.glibc.malloc.hugetlb=1:glibc.malloc.hugetlb=1"},
    };
    for (const Case& c : cases) {
        const std::string what = c.tunables ? c.tunables : "(unset)";
        EXPECT_EQ(runtime::Heap::hugePagesSetting(c.tunables), c.setting) << what;
        if (c.added) {
            EXPECT_EQ(runtime::Heap::withHugePages(c.tunables), c.added) << what;
        }
    }
}

// Runs the probe program with the given environment additions and returns
// its one line of output.
std::string runProbe(const std::string& environment) {
    const std::string command = "env -u GLIBC_TUNABLES -u PROBE_STARTS -u ORB_HUGE_PAGES " + environment +
                                " " + orbtest::builtPath(HUGE_PAGES_PROBE) + " one 'two words'";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

bool kernelOffersHugePages() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    return std::getline(in, modes) &&
           (modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos);
}

TEST(Heap, HugePagesRestartTheProgramOnceWithTheTunable) {
    // Asked for where the kernel offers them: one restart with the same
    // arguments, the tunable added to what was there, and no second one.
    const std::string asked = runProbe("GLIBC_TUNABLES=glibc.malloc.tcache_count=7");
    if (kernelOffersHugePages())
        EXPECT_EQ(asked,
                  "starts=2 huge=1 tunables=glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1 "
                  "args=one,two words\n");
    else
        EXPECT_EQ(asked, "starts=1 huge=0 tunables=glibc.malloc.tcache_count=7 args=one,two words\n");

    // Opted out, or already decided by the environment: no restart, and
    // the setting in force is reported.
    EXPECT_EQ(runProbe("ORB_HUGE_PAGES=0"), "starts=1 huge=0 tunables= args=one,two words\n");
    EXPECT_EQ(runProbe("GLIBC_TUNABLES=glibc.malloc.hugetlb=0"),
              "starts=1 huge=0 tunables=glibc.malloc.hugetlb=0 args=one,two words\n");
    EXPECT_EQ(runProbe("GLIBC_TUNABLES=glibc.malloc.hugetlb=1"),
              "starts=1 huge=1 tunables=glibc.malloc.hugetlb=1 args=one,two words\n");
}

}  // namespace
