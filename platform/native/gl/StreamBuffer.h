#pragma once
// A GL buffer that vertex (or index) data streams through, kept for the whole
// run: each draw reserves room for everything it uploads, the data goes in
// behind the previous draw's, and when the end is reached the storage is
// orphaned and writing starts again at 0. It grows only when one draw needs
// more than it holds, so a steady scene never reallocates.
#include <cstddef>
#include <cstdint>

namespace native::gl {

class StreamBuffer {
public:
    // `index` selects GL_ELEMENT_ARRAY_BUFFER instead of GL_ARRAY_BUFFER.
    explicit StreamBuffer(bool index = false, std::size_t initialBytes = 1 << 20);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Makes room for `bytes` (already aligned pieces) and binds the buffer.
    void reserve(std::size_t bytes);
    // Copies data in and returns its byte offset; call after reserve().
    std::size_t push(const void* data, std::size_t bytes);

    unsigned id() const { return id_; }
    std::size_t capacity() const { return capacity_; }
    // Times the storage had to grow (not counting orphaning).
    std::uint64_t growths() const { return growths_; }

    static std::size_t aligned(std::size_t bytes) { return (bytes + 15) & ~std::size_t(15); }

private:
    unsigned target_;
    unsigned id_ = 0;
    std::size_t capacity_ = 0;
    std::size_t offset_ = 0;
    std::uint64_t growths_ = 0;
};

}  // namespace native::gl
