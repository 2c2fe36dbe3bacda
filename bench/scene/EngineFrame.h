#pragma once
// The engine in the benchmark window, measured frame by frame. One OrbGame
// sits on the window's stage with a clock that gives every frame exactly one
// fixed step. A frame is the stage's "enterFrame" (the game's update and
// draw), the stage renderer into the window, glFinish and the swap; it is
// split into
//   update  the fixed step (pre-update to post-update signal),
//   draw    the state's draw (sprite draw -> drawPixels into the camera's
//           batches),
//   batch   the cameras turning their batches into canvas commands (end of
//           the state's draw to the post-draw signal),
//   loop    what else the game's frame does,
//   submit  the stage renderer (vertex building, GL calls, the driver's share),
//   finish  glFinish (the rest of the software rasteriser's work),
//   swap    showing the frame,
// with the main thread's heap allocations of each part. The engine's parts
// are also measured in the main thread's CPU time, which does not count the
// waits of a loaded machine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/OrbState.h"

namespace orb {
class OrbGame;
}
namespace stagekit::display {
class Stage;
}

namespace benchscene {

// A state whose draw is timed; its create hooks the loop's signals. Scenes
// derive from it and call its create first.
class TimedState : public orb::OrbState {
    ORB_CLASS(TimedState, orb::OrbState)

    void create() override;
    void draw() override;
};

// The points of a frame where its measured parts begin and end: the update
// runs from UpdateStart to UpdateEnd, the draw from DrawStart to DrawEnd and
// the batch from DrawEnd to BatchEnd.
enum class Mark { UpdateStart, UpdateEnd, DrawStart, DrawEnd, BatchEnd };
// Calls `onMark` at every mark of every frame from now on; null stops it.
void setMarks(void (*onMark)(Mark));

struct FrameSample {
    double update = 0, draw = 0, batch = 0, loop = 0, submit = 0, finish = 0, swap = 0, total = 0;  // ns
    double allocUpdate = 0, allocDraw = 0, allocBatch = 0, allocSubmit = 0, allocMain = 0, allocAll = 0;
    // The main thread's CPU time in update, draw and batch (ns).
    double engineCpu = 0;
    // CPU time of the main thread in the submit step (without waits for a core).
    double submitCpu = 0;
    // Minor page faults of the whole process over the frame.
    double pageFaults = 0;
    int drawCalls = 0, batches = 0;
    // update + draw + batch: the engine's own part of the frame.
    double engine() const { return update + draw + batch; }
};

class EngineRunner {
public:
    // The game at the given size, scaled into the window by the engine.
    static EngineRunner& get(int gameWidth, int gameHeight);
    // The game at the given size on a stage of that size with no window
    // under it (tile method): only its unrendered frames can run. A program
    // uses this one or get(), never both.
    static EngineRunner& offscreen(int gameWidth, int gameHeight);

    // Makes the state current (during one frame) and shows the game.
    void show(const std::shared_ptr<orb::OrbState>& state);
    // Hides the game and puts an empty state in, freeing the scene.
    void hide();
    // One whole measured frame; without `finish` it ends as the frame of a
    // game running behind does (Window::swapLater): the GL's rasterising of
    // one frame overlaps the next frame's engine work, and the next frame's
    // submit begins by showing it.
    FrameSample frame(bool finish = true);
    // One measured frame of the game alone, not rendered: only its update,
    // draw, batch and loop parts and its total are filled in.
    FrameSample frameUnrendered();
    // One frame of the game alone (no rendering).
    void enterFrame();

    std::shared_ptr<orb::OrbGame> game;

private:
    EngineRunner(int gameWidth, int gameHeight, stagekit::display::Stage& stage);
    int clock_ = 1000;
};

// Per-frame averages and medians of a run of samples, as benchmark counters.
struct FrameSums {
    std::vector<FrameSample> samples;
    void add(const FrameSample& s) { samples.push_back(s); }
    // Median of the whole frame, in ms.
    double medianFrameMs() const;
    // Median of the engine's own part, in ns (clock, and CPU time).
    double medianEngineNs() const;
    double medianEngineCpuNs() const;
    // Writes the counters; `sprites` > 0 adds per-sprite figures.
    void report(benchmark::State& state, int sprites) const;
};

double median(std::vector<double> v);

}  // namespace benchscene
