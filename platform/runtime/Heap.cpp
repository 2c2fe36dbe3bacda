#include "runtime/Heap.h"

#include <atomic>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace runtime::Heap {

namespace {
std::once_flag once;
std::atomic<bool> applied{false};
}  // namespace

bool tuneForFrames() {
    std::call_once(once, [] {
#if defined(__GLIBC__)
        // A fixed mapping threshold also stops the allocator from moving it
        // by itself; the trim threshold is set after it for the same reason.
        const bool map = mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapThreshold)) == 1;
        const bool trim = mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThreshold)) == 1;
        applied = map && trim;
#endif
    });
    return applied;
}

bool tuned() { return applied; }

}  // namespace runtime::Heap
