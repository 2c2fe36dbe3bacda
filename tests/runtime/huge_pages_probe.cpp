// Asks for huge pages as a program's main does, and prints what it saw: how
// many times it was started (counted through the environment, which the
// restart keeps), the tunables in force, the result and its arguments.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/Heap.h"

int main(int argc, char** argv) {
    const char* count = std::getenv("PROBE_STARTS");
    const int starts = (count ? std::atoi(count) : 0) + 1;
    setenv("PROBE_STARTS", std::to_string(starts).c_str(), 1);
    const bool huge = runtime::Heap::useHugePages(argv);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("starts=%d huge=%d tunables=%s args=", starts, huge ? 1 : 0, tunables ? tunables : "");
    for (int i = 1; i < argc; ++i) std::printf("%s%s", i > 1 ? "," : "", argv[i]);
    std::printf("\n");
    return 0;
}
