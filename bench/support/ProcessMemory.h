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

// Sets glibc's mmap and trim thresholds so that large blocks freed every
// frame stay in the heap instead of going back to the kernel (and coming
// back as fresh, faulting pages). ORB_BENCH_MALLOPT=0 in the environment
// leaves the allocator as it is, for a figure without it. Returns whether
// the thresholds were set.
bool tuneAllocator();

}  // namespace benchsupport
