#pragma once
// Settings of the C library's allocator for programs that draw frames.
//
// A frame allocates and frees the same large blocks over and over (vertex
// arrays, the GL driver's per-draw scratch). With the allocator's defaults a
// block above its mapping threshold is mapped fresh from the system and
// unmapped again when freed, so every frame faults the same memory in anew,
// page by page; freed memory at the top of the heap is also handed back as
// soon as it passes the trim threshold. tuneForFrames() raises both limits so
// such blocks stay in the heap and come back already resident.
#include <cstddef>
#include <optional>
#include <string>

namespace runtime::Heap {

// Blocks up to this size come from the heap rather than their own mapping.
constexpr std::size_t kMapThreshold = std::size_t(32) << 20;
// Free memory kept at the top of the heap before any is returned.
constexpr std::size_t kTrimThreshold = std::size_t(256) << 20;

// Applies the settings (once for the process; later calls only report).
// True when the allocator took them; false where the C library has no such
// settings.
bool tuneForFrames();
// Whether tuneForFrames() has applied them.
bool tuned();

// Transparent huge pages for the heap. A game's objects are many and small,
// and every frame walks all of them: on 4 KiB pages a scene of tens of
// thousands of sprites spans more pages than the TLB holds, and nearly every
// object costs a page-table walk. The C library backs its heap with huge
// pages when its tunable "glibc.malloc.hugetlb=1" is set, but it reads
// tunables only when a program starts, so useHugePages() starts the program
// again, once, with that tunable added to GLIBC_TUNABLES: the same
// executable, arguments and environment otherwise. Call it first thing in
// main, before a thread is started or anything is done that must not be
// done twice.
//
// Nothing happens (and the result says whether the heap asks for huge
// pages) when the tunable is already set either way, when the kernel offers
// no huge pages, when ORB_HUGE_PAGES=0 is in the environment, or when the
// program cannot be started again (it then goes on as it is).
bool useHugePages(char** argv);

// The value of the huge-page tunable in a GLIBC_TUNABLES text: true for a
// value other than 0, nothing when the text does not set it.
std::optional<bool> hugePagesSetting(const char* tunables);
// The GLIBC_TUNABLES text with the huge-page tunable added.
std::string withHugePages(const char* tunables);

}  // namespace runtime::Heap
