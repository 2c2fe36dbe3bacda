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

}  // namespace runtime::Heap
