#pragma once
// A real GL window with a stage attached, as a game has one, for benchmarks
// that present their frames: the stage is drawn into the window's drawable,
// the GL is finished (so software GL pays its whole rasterisation inside the
// frame) and the buffers are swapped. Vsync is off, so a frame takes what its
// work takes. One window exists per program (get() makes it on first use).
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // Shows the frame as a game running behind does: the GL may go on
    // drawing it while the next frame's engine work runs, and it shows when
    // the next renderStage begins (or at showPending).
    void swapLater();
    void showPending();
    // Handles pending window-system events (none matter to a benchmark; the
    // queue only must not grow).
    void pollEvents();
    // Draw calls of the last renderStage.
    int drawCalls() const;
    // The frame drawn so far (before the swap), as opaque 0xAARRGGBB pixels
    // of kWidth × kHeight, top row first.
    std::vector<std::uint32_t> readFrame();
    // Saves the frame drawn so far as a PNG at `path`; false when it cannot.
    bool saveFrame(const std::string& path);
    // Where screenshots go: the folder named by ORB_BENCH_SHOTS, or none.
    static std::string shotPath(const std::string& name);
    // With ORB_BENCH_SHOTS set: runs `draw` (which draws one frame and does
    // not swap), finishes, saves the frame as <name>.png there and swaps.
    void shoot(const std::string& name, const std::function<void()>& draw);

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

// CPU time the calling thread has used, in nanoseconds: unlike the clock it
// does not run while the thread waits for a core on a loaded machine.
inline std::int64_t threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// CPU time of the whole process (every thread), in nanoseconds. Less the
// main thread's, it is what the GL driver's worker threads spent.
inline std::int64_t processCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Measures the CPU the process's other threads (the GL driver's rasterising
// workers) spend while a loop runs on the calling thread.
struct WorkerCpu {
    std::int64_t process = processCpuNs(), thread = threadCpuNs();
    // Milliseconds per iteration since construction.
    double msPer(double iterations) const {
        return double((processCpuNs() - process) - (threadCpuNs() - thread)) / iterations / 1e6;
    }
};

}  // namespace benchsupport
