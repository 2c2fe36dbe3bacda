#pragma once
// The smallest GL loop that draws a scene of textured quads: one texture,
// one vertex buffer refilled every frame, one static index buffer and one
// draw call through a two-line shader. It draws into the current context's
// window framebuffer and gives back the GL state it touched, so a stage
// renderer sharing the context carries on as before.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace benchsupport {

class ReferenceLoop {
public:
    // A sheet of premultiplied 0xAARRGGBB pixels, drawn with nearest
    // filtering and premultiplied blending.
    ReferenceLoop(const std::uint32_t* pixels, int width, int height);
    ~ReferenceLoop();
    ReferenceLoop(const ReferenceLoop&) = delete;
    ReferenceLoop& operator=(const ReferenceLoop&) = delete;

    struct Quad {
        float x, y;            // top-left corner on screen
        float u0, v0, u1, v1;  // source rectangle in the sheet, 0..1
        float width, height;   // size on screen
    };
    // Clears a frame of width × height pixels to opaque black and draws the
    // quads in one call.
    void draw(int width, int height, std::span<const Quad> quads);
    // Nanoseconds the last draw spent building its vertices on the CPU, and
    // in the GL calls after that (upload, draw call, the driver's share).
    std::int64_t buildNs() const { return buildNs_; }
    std::int64_t submitNs() const { return submitNs_; }

private:
    struct Gl;
    std::unique_ptr<Gl> gl_;
    std::vector<float> vertices_;
    std::int64_t buildNs_ = 0, submitNs_ = 0;
};

}  // namespace benchsupport
