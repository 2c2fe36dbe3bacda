#pragma once
// A GL context on a small hidden SDL window, for rendering off screen (tests,
// benchmarks, tools). It asks for a 3.3 core context and falls back to 2.1;
// `legacy` asks for 2.1 directly. Draw into a Framebuffer made on it.
#include <memory>
#include <string>

namespace native::gl {

class HiddenContext {
public:
    // Throws runtime::Exception when no context can be made (no display).
    explicit HiddenContext(bool legacy = false);
    ~HiddenContext();
    HiddenContext(const HiddenContext&) = delete;
    HiddenContext& operator=(const HiddenContext&) = delete;

    void makeCurrent();
    // "3.3 core" or "2.1", and the GL's own renderer string.
    const std::string& description() const { return description_; }
    std::string renderer() const;

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    std::string description_;
};

}  // namespace native::gl
