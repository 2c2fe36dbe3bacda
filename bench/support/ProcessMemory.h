#pragma once
// The process's resident memory as the kernel reports it in
// /proc/self/status: the peak (VmHWM) and the current size (VmRSS), in
// kilobytes; 0 where the file or the field is missing.
namespace benchsupport {

struct ResidentMemory {
    long peakKb = 0;
    long currentKb = 0;
};
ResidentMemory residentMemory();

// Gives the allocator the settings the game's start-up gives it
// (runtime::Heap::useHugePages, which starts the program again once, and
// runtime::Heap::tuneForFrames), unless ORB_HEAP_DEFAULTS=1 is in the
// environment, which keeps the C library's defaults for a figure without
// them. Call it first in main. Returns whether the thresholds were set.
bool tuneAllocator(char** argv);
// Whether the heap asks for huge pages.
bool heapHasHugePages();

}  // namespace benchsupport
