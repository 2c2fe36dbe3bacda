#include "native/gl/StreamBuffer.h"

#include <epoxy/gl.h>

namespace native::gl {

StreamBuffer::StreamBuffer(bool index, std::size_t initialBytes)
    : target_(index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER) {
    glGenBuffers(kRing, ids_);
    for (int i = 0; i < kRing; ++i) {
        capacity_[i] = initialBytes;
        glBindBuffer(target_, ids_[i]);
        glBufferData(target_, static_cast<GLsizeiptr>(initialBytes), nullptr, GL_STREAM_DRAW);
    }
}

StreamBuffer::~StreamBuffer() { glDeleteBuffers(kRing, ids_); }

void StreamBuffer::reserve(std::size_t bytes) {
    if (offset_ + bytes > capacity_[current_]) {
        current_ = (current_ + 1) % kRing;
        offset_ = 0;
        if (bytes > capacity_[current_]) {
            std::size_t cap = capacity_[current_] * 2;
            while (cap < bytes) cap *= 2;
            capacity_[current_] = cap;
            ++growths_;
            glBindBuffer(target_, ids_[current_]);
            glBufferData(target_, static_cast<GLsizeiptr>(cap), nullptr, GL_STREAM_DRAW);
            return;
        }
    }
    glBindBuffer(target_, ids_[current_]);
}

std::size_t StreamBuffer::push(const void* data, std::size_t bytes) {
    std::size_t at = offset_;
    glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    offset_ = at + aligned(bytes);
    return at;
}

}  // namespace native::gl
