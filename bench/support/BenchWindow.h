#pragma once
// A real GL window with a stage attached, as a game has one, for benchmarks
// that present their frames: the stage is drawn into the window's drawable,
// the GL is finished (so software GL pays its whole rasterisation inside the
// frame) and the buffers are swapped. Vsync is off, so a frame takes what its
// work takes. One window exists per program (get() makes it on first use).
#include <chrono>
#include <cstdint>
#include <memory>

namespace hostkit::app {
class Application;
class Window;
}  // namespace hostkit::app
namespace stagekit::display {
class Stage;
}
namespace stagekit::render {
class GlStageRenderer;
}

namespace benchsupport {

class BenchWindow {
public:
    static constexpr int kWidth = 1280, kHeight = 720;
    // The program's window (kWidth × kHeight, GL, vsync off).
    static BenchWindow& get();

    hostkit::app::Window& window() { return *window_; }
    stagekit::display::Stage& stage() { return *stage_; }
    // The stage's GL renderer (its statistics say how many draw calls the
    // last frame made).
    stagekit::render::GlStageRenderer& renderer() { return *renderer_; }

    // Draws the stage into the window.
    void renderStage();
    // glFinish.
    void finish();
    // Shows the frame.
    void swap();
    // Handles pending window-system events (none matter to a benchmark; the
    // queue only must not grow).
    void pollEvents();
    // Draw calls of the last renderStage.
    int drawCalls() const;

private:
    BenchWindow();
    std::unique_ptr<hostkit::app::Application> app_;
    std::shared_ptr<hostkit::app::Window> window_;
    std::shared_ptr<stagekit::display::Stage> stage_;
    std::shared_ptr<stagekit::render::GlStageRenderer> renderer_;
};

// Nanoseconds on the monotonic clock.
inline std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace benchsupport
