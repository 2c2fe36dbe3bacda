#pragma once
// An off-screen render target (colour plus depth/stencil) of a fixed size,
// with read-back of its pixels.
#include <cstdint>
#include <vector>

namespace native::gl {

class Framebuffer {
public:
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void bind();
    static void bindDefault();
    int width() const { return width_; }
    int height() const { return height_; }

    // The pixels as premultiplied ARGB words, rows top first.
    std::vector<std::uint32_t> read();
    // One pixel (x, y from the top-left) as premultiplied ARGB.
    std::uint32_t pixel(int x, int y);

private:
    int width_, height_;
    unsigned fbo_ = 0, color_ = 0, depthStencil_ = 0;
};

}  // namespace native::gl
