/*
 * Reads the process's resident memory from the kernel's status file, and sets up the heap through
 * runtime::Heap before a benchmark runs. The header asks that tuneAllocator run first in main,
 * because it may start the program again.
 */
#include "support/ProcessMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "runtime/Heap.h"

namespace benchsupport {

ResidentMemory residentMemory() {
    ResidentMemory m;
    std::ifstream in("/proc/self/status");
    std::string line;
    auto field = [&line](const char* name, long& out) {
        const std::size_t n = std::strlen(name);
        // A line matches only when it begins with the name. strtol skips the spaces after the
        // colon and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
        if (line.compare(0, n, name) == 0) out = std::strtol(line.c_str() + n, nullptr, 10);
    };
    while (std::getline(in, line)) {
        field("VmHWM:", m.peakKb);
        field("VmRSS:", m.currentKb);
    }
    return m;
}

bool tuneAllocator(char** argv) {
    const char* keep = std::getenv("ORB_HEAP_DEFAULTS");
    if (keep && std::strcmp(keep, "1") == 0) return false;
    runtime::Heap::useHugePages(argv);
    return runtime::Heap::tuneForFrames();
}

bool heapHasHugePages() {
    return runtime::Heap::hugePagesSetting(std::getenv("GLIBC_TUNABLES")).value_or(false);
}

}  // namespace benchsupport
