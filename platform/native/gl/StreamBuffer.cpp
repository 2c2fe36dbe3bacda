#include "native/gl/StreamBuffer.h"

#include <epoxy/gl.h>

namespace native::gl {

StreamBuffer::StreamBuffer(bool index, std::size_t initialBytes, bool mappable)
    : target_(index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER) {
    canMap_ = mappable && (epoxy_gl_version() >= 30 || epoxy_has_gl_extension("GL_ARB_map_buffer_range"));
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

void* StreamBuffer::map(std::size_t bytes, std::size_t& at) {
    if (!canMap_ || bytes == 0) return nullptr;
    at = offset_;
    // Behind what was written since this buffer was started, nothing the GL
    // may still read is touched, so the GL need not wait. At its start the
    // buffer's old contents are given up instead: earlier draws keep
    // reading them while the new ones are written.
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    access |= at == 0 ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT;
    void* p = glMapBufferRange(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), access);
    if (!p) {
        while (glGetError() != GL_NO_ERROR) {
        }
        return nullptr;
    }
    offset_ = at + aligned(bytes);
    return p;
}

bool StreamBuffer::unmap() { return glUnmapBuffer(target_) == GL_TRUE; }

}  // namespace native::gl
