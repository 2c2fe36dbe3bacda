#pragma once
// Counts heap allocations of the whole process (every thread, every library,
// the GL driver included) and of the calling thread, by replacing malloc,
// calloc, realloc, the aligned forms and operator new with versions that
// count and then hand over to the C library's own allocator. A program gets
// the hooks by linking the bench_alloc object library.
#include <cstdint>

namespace benchsupport {

// Allocations made so far by every thread.
std::uint64_t allocationsTotal();
// Allocations made so far by the calling thread.
std::uint64_t allocationsHere();

}  // namespace benchsupport
