#pragma once
// One heap block that holds the small shared parts an object makes for
// itself when it is made (a sprite's points, colour transform and animation
// controller), side by side in the order a frame reads them, so that a frame
// touches a few neighbouring cache lines instead of a dozen scattered ones.
//
// Each part is an ordinary shared object with its own reference count: it is
// made with std::allocate_shared and an allocator that takes its memory from
// the block. A part may be kept, shared with another owner or replaced like
// any shared object; the block's memory goes back to the heap once its last
// part is gone and its maker has let go of it. Nothing in the block owns
// anything outside it, so no owner can be kept alive by its own parts.
//
// A part that does not fit in what is left of the block is made on the heap.
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#include "runtime/Construct.h"

namespace orb::util {

class OrbPartsBlock {
public:
    // A block of capacity bytes, held by the handle returned.
    class Handle;
    static Handle create(std::size_t capacity);

    // Memory for one part: from the block while it has room, else the heap.
    void* allocate(std::size_t bytes, std::size_t align);
    void deallocate(void* p, std::size_t bytes, std::size_t align) noexcept;

    // Whether p lies in this block's memory.
    bool holds(const void* p) const noexcept {
        const auto* c = static_cast<const char*>(p);
        return c >= storage() && c < _end;
    }
    std::size_t used() const noexcept { return static_cast<std::size_t>(_next - storage()); }
    std::size_t capacity() const noexcept { return static_cast<std::size_t>(_end - storage()); }

    void retain() noexcept { _refs.fetch_add(1, std::memory_order_relaxed); }
    void release() noexcept;

private:
    OrbPartsBlock() = default;
    char* storage() noexcept { return reinterpret_cast<char*>(this + 1); }
    const char* storage() const noexcept { return reinterpret_cast<const char*>(this + 1); }

    // One for the maker's handle and one for each part made in the block.
    std::atomic<int> _refs{1};
    char* _next = nullptr;
    char* _end = nullptr;
};

// The maker's hold on a block; parts made through it hold the block too.
class OrbPartsBlock::Handle {
public:
    Handle() = default;
    explicit Handle(OrbPartsBlock* block) : _block(block) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : _block(std::exchange(other._block, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            _block = std::exchange(other._block, nullptr);
        }
        return *this;
    }
    ~Handle() { reset(); }

    void reset() noexcept {
        if (_block) std::exchange(_block, nullptr)->release();
    }
    OrbPartsBlock* get() const noexcept { return _block; }
    explicit operator bool() const noexcept { return _block != nullptr; }

private:
    OrbPartsBlock* _block = nullptr;
};

// The allocator that places a shared part (and its reference counts) in a
// block; a null block is the heap.
template <class T>
class OrbPartsAllocator {
public:
    using value_type = T;

    explicit OrbPartsAllocator(OrbPartsBlock* block) noexcept : _block(block) {}
    template <class U>
    OrbPartsAllocator(const OrbPartsAllocator<U>& other) noexcept : _block(other.block()) {}

    T* allocate(std::size_t n) {
        if (!_block) return static_cast<T*>(::operator new (n * sizeof(T), std::align_val_t{alignof(T)}));
        return static_cast<T*>(_block->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (!_block) {
            ::operator delete (p, n * sizeof(T), std::align_val_t{alignof(T)});
            return;
        }
        _block->deallocate(p, n * sizeof(T), alignof(T));
    }

    OrbPartsBlock* block() const noexcept { return _block; }
    template <class U>
    bool operator==(const OrbPartsAllocator<U>& other) const noexcept {
        return _block == other.block();
    }

private:
    OrbPartsBlock* _block;
};

// The engine's make for a part in a block: makes a T there and runs its
// construct(args...), as T::make does on the heap.
template <class T, class... A>
requires runtime::Constructible<T, A...> std::shared_ptr<T> makePart(OrbPartsBlock* block, A&&... args) {
    auto part = std::allocate_shared<T>(OrbPartsAllocator<T>(block));
    part->construct(std::forward<A>(args)...);
    return part;
}

// A part that is a plain value type (no construct step).
template <class T, class... A>
std::shared_ptr<T> makePlainPart(OrbPartsBlock* block, A&&... args) {
    return std::allocate_shared<T>(OrbPartsAllocator<T>(block), std::forward<A>(args)...);
}

}  // namespace orb::util
