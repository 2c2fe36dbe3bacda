#include "runtime/Heap.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/Exception.h"
#include "runtime/File.h"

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

namespace {
constexpr const char* kHugeTunable = "glibc.malloc.hugetlb";

// Whether the kernel gives huge pages to memory that asks for them: its
// setting reads "always [madvise] never" with the mode in force bracketed.
bool kernelOffersHugePages() {
    std::string modes;
    try {
        modes = File::readText("/sys/kernel/mm/transparent_hugepage/enabled", 4096);
    } catch (const Exception&) {
        return false;
    }
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}
}  // namespace

std::optional<bool> hugePagesSetting(const char* tunables) {
    if (!tunables) return std::nullopt;
    std::optional<bool> found;
    const std::string text(tunables);
    const std::string name = std::string(kHugeTunable) + "=";
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        // The last setting of a name is the one in force.
        if (item.compare(0, name.size(), name) == 0) found = item.substr(name.size()) != "0";
        start = end + 1;
    }
    return found;
}

std::string withHugePages(const char* tunables) {
    std::string text = tunables ? tunables : "";
    if (!text.empty()) text += ':';
    return text + kHugeTunable + "=1";
}

bool useHugePages(char** argv) {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (auto setting = hugePagesSetting(tunables)) return *setting;
#if defined(__GLIBC__) && defined(__linux__)
    const char* optOut = std::getenv("ORB_HUGE_PAGES");
    if (optOut && std::strcmp(optOut, "0") == 0) return false;
    if (!argv || !argv[0] || !kernelOffersHugePages()) return false;
    const std::string old = tunables ? tunables : "";
    const bool hadTunables = tunables != nullptr;
    // The executable's own path, not /proc/self/exe: the restarted program
    // keeps its name in process lists.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return false;
    self[length] = 0;
    if (setenv("GLIBC_TUNABLES", withHugePages(tunables).c_str(), 1) != 0) return false;
    execv(self, argv);
    // Not started again: go on as before, with the environment as it was.
    if (hadTunables)
        setenv("GLIBC_TUNABLES", old.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
#endif
    return false;
}

}  // namespace runtime::Heap
