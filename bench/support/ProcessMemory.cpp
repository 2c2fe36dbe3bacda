#include "support/ProcessMemory.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace benchsupport {

ResidentMemory residentMemory() {
    ResidentMemory m;
    std::ifstream in("/proc/self/status");
    std::string line;
    auto field = [&line](const char* name, long& out) {
        const std::size_t n = std::strlen(name);
        if (line.compare(0, n, name) == 0) out = std::strtol(line.c_str() + n, nullptr, 10);
    };
    while (std::getline(in, line)) {
        field("VmHWM:", m.peakKb);
        field("VmRSS:", m.currentKb);
    }
    return m;
}

bool tuneAllocator() {
    const char* env = std::getenv("ORB_BENCH_MALLOPT");
    if (env && std::strcmp(env, "0") == 0) return false;
    // 32 MB is the largest mmap threshold glibc takes on 64-bit: blocks below
    // it come from the heap. The heap's top is not trimmed below 256 MB.
    const bool mmap = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
    const bool trim = mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024) == 1;
    return mmap && trim;
}

}  // namespace benchsupport
