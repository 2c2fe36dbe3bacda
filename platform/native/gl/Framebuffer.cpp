/*
 * Wraps a GL framebuffer object with two renderbuffers: an RGBA8 colour buffer, and one packed
 * depth-stencil buffer attached at both the depth and stencil points. The constructor leaves the
 * framebuffer bound, and throws when the GL reports it incomplete. read and pixel bind it again
 * before reading, and flip rows, because GL counts rows from the bottom.
 */
#include "native/gl/Framebuffer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "runtime/Exception.h"

namespace native::gl {

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw runtime::Exception("gl: off-screen framebuffer incomplete");
}

Framebuffer::~Framebuffer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
}

void Framebuffer::bind() { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void Framebuffer::bindDefault() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

std::vector<std::uint32_t> Framebuffer::read() {
    bind();
    std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(width_) * height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // BGRA with UNSIGNED_INT_8_8_8_8_REV puts alpha in the top byte and blue in the bottom byte of
    // each 32-bit word on any byte order. The result is ARGB words with no swizzle.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
    std::vector<std::uint32_t> out(bottomUp.size());
    // Output row y comes from GL row height-1-y. With height 3, output row 0 is GL row 2, the top
    // of the image.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(height_ - 1 - y) * width_], width_,
                    &out[static_cast<std::size_t>(y) * width_]);
    return out;
}

std::uint32_t Framebuffer::pixel(int x, int y) {
    bind();
    std::uint32_t v = 0;
    // Flips y the same way as read: on a 10-high buffer, y = 0 reads GL row 9.
    glReadPixels(x, height_ - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &v);
    return v;
}

}  // namespace native::gl
