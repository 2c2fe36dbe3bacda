#include "orb/util/OrbPartsBlock.h"

#include <cstdint>

namespace orb::util {

namespace {
// A block starts on a cache line, so where each part's fields fall in the
// lines is the same in every block.
constexpr std::size_t kBlockAlign = 64;

// Where a part of that alignment goes at or after at. A part made by
// std::allocate_shared begins with its reference counts (24 bytes), so a
// part of 8-byte alignment starts 8 bytes past a 16-byte boundary: the object
// after the counts then starts on one, and a 16-byte pair of fields in it (a
// point's x and y) never straddles two cache lines.
std::uintptr_t placeAt(std::uintptr_t at, std::size_t align) {
    if (align <= 8) return ((at + 7) & ~static_cast<std::uintptr_t>(15)) + 8;
    return (at + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
}
}  // namespace

OrbPartsBlock::Handle OrbPartsBlock::create(std::size_t capacity) {
    void* memory = ::operator new (sizeof(OrbPartsBlock) + capacity, std::align_val_t{kBlockAlign});
    auto* block = new (memory) OrbPartsBlock();
    block->_next = block->storage();
    block->_end = block->storage() + capacity;
    return Handle(block);
}

void* OrbPartsBlock::allocate(std::size_t bytes, std::size_t align) {
    const auto at = reinterpret_cast<std::uintptr_t>(_next);
    const std::uintptr_t aligned = placeAt(at, align);
    if (aligned + bytes <= reinterpret_cast<std::uintptr_t>(_end)) {
        _next = reinterpret_cast<char*>(aligned + bytes);
        retain();
        return reinterpret_cast<void*>(aligned);
    }
    return ::operator new (bytes, std::align_val_t{align});
}

void OrbPartsBlock::deallocate(void* p, std::size_t bytes, std::size_t align) noexcept {
    if (holds(p)) {
        // The block's memory is not reused for another part: it goes back
        // to the heap whole, with the last part.
        release();
        return;
    }
    ::operator delete (p, bytes, std::align_val_t{align});
}

void OrbPartsBlock::release() noexcept {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    this->~OrbPartsBlock();
    ::operator delete (static_cast<void*>(this), std::align_val_t{kBlockAlign});
}

}  // namespace orb::util
