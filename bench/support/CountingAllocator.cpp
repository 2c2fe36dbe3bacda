#include "support/CountingAllocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

namespace {

std::atomic<std::uint64_t> total{0};
// Initial-exec TLS of the program itself: reading it never allocates.
thread_local std::uint64_t here = 0;

inline void count() {
    total.fetch_add(1, std::memory_order_relaxed);
    ++here;
}

}  // namespace

namespace benchsupport {
std::uint64_t allocationsTotal() { return total.load(std::memory_order_relaxed); }
std::uint64_t allocationsHere() { return here; }
}  // namespace benchsupport

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the sanitizer owns malloc and operator new, and
// replacing them would take the heap away from its checks. Its allocator
// calls a hook for every block it hands out instead (a reallocation always
// hands out a new block), so the hook counts.
// (gcc ships no header for the hook; the sanitizer runtime defines it.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*,
                                                                            std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {
void onAllocate(const volatile void*, std::size_t) { count(); }
void onFree(const volatile void*) {}
const int hooked = __sanitizer_install_malloc_and_free_hooks(onAllocate, onFree);
}  // namespace

#else

// glibc's own allocator under its internal names; the replacements below
// count and forward to these.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

void* alignedOrNull(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    // Growing or shrinking a block in place counts as well: the caller asked
    // the heap for memory.
    count();
    return __libc_realloc(p, size);
}

void free(void* p) { __libc_free(p); }

void* memalign(std::size_t alignment, std::size_t size) { return alignedOrNull(alignment, size); }

void* aligned_alloc(std::size_t alignment, std::size_t size) { return alignedOrNull(alignment, size); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = alignedOrNull(alignment, size);
    if (!p && size) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

// operator new goes through malloc in libstdc++ already; these forms make the
// count independent of that and keep new/delete on the same heap.
void* operator new(std::size_t size) {
    if (void* p = malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new(std::size_t size, std::align_val_t a) {
    const auto alignment = static_cast<std::size_t>(a);
    if (void* p = alignedOrNull(alignment < sizeof(void*) ? sizeof(void*) : alignment, size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }

#endif  // __SANITIZE_ADDRESS__
