#pragma once
// GL buffers that vertex (or index) data streams through, kept for the whole
// run: each draw reserves room for everything it uploads and the data goes in
// behind the previous draw's. When the end of one buffer is reached, writing
// moves on to the next of a small ring of buffers, so the GL can still read
// the older ones while new data arrives, and no storage is given up and
// allocated again. A buffer grows only when one draw needs more than it
// holds, so a steady scene never reallocates.
#include <cstddef>
#include <cstdint>

namespace native::gl {

class StreamBuffer {
public:
    // `index` selects GL_ELEMENT_ARRAY_BUFFER instead of GL_ARRAY_BUFFER.
    // `mappable` false never maps (map() returns null).
    explicit StreamBuffer(bool index = false, std::size_t initialBytes = 1 << 20, bool mappable = true);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Makes room for `bytes` (already aligned pieces) and binds the buffer.
    void reserve(std::size_t bytes);
    // Copies data in and returns its byte offset; call after reserve().
    std::size_t push(const void* data, std::size_t bytes);
    // Room for `bytes` to write in place, after reserve(): its address, with
    // its byte offset in `at`, or null when the GL cannot map buffers (then
    // push instead). Call unmap() before drawing; false from it means the
    // GL lost what was written, which must be pushed again.
    void* map(std::size_t bytes, std::size_t& at);
    bool unmap();

    unsigned id() const { return ids_[current_]; }
    std::size_t capacity() const { return capacity_[current_]; }
    // Times the storage had to grow (not counting orphaning).
    std::uint64_t growths() const { return growths_; }

    static std::size_t aligned(std::size_t bytes) { return (bytes + 15) & ~std::size_t(15); }

private:
    static constexpr int kRing = 3;
    unsigned target_;
    unsigned ids_[kRing] = {0, 0, 0};
    std::size_t capacity_[kRing] = {0, 0, 0};
    int current_ = 0;
    std::size_t offset_ = 0;
    bool canMap_ = false;
    std::uint64_t growths_ = 0;
};

}  // namespace native::gl
