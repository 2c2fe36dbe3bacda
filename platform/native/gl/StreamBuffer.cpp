#include "native/gl/StreamBuffer.h"

#include <epoxy/gl.h>

namespace native::gl {

StreamBuffer::StreamBuffer(bool index, std::size_t initialBytes)
    : target_(index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER), capacity_(initialBytes) {
    glGenBuffers(1, &id_);
    glBindBuffer(target_, id_);
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
}

StreamBuffer::~StreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::reserve(std::size_t bytes) {
    glBindBuffer(target_, id_);
    if (offset_ + bytes <= capacity_) return;
    if (bytes > capacity_) {
        std::size_t cap = capacity_ * 2;
        while (cap < bytes) cap *= 2;
        capacity_ = cap;
        ++growths_;
    }
    // Orphan: the GL keeps the old storage for draws still in flight.
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    offset_ = 0;
}

std::size_t StreamBuffer::push(const void* data, std::size_t bytes) {
    std::size_t at = offset_;
    glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    offset_ = at + aligned(bytes);
    return at;
}

}  // namespace native::gl
