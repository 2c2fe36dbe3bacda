/*
 * Drives one OrbGame through frames on a clock it sets itself and splits each frame into timed
 * parts. A TimedState's create hooks free functions onto the engine's pre-update, post-update and
 * post-draw signals, and its draw brackets the state's draw. Together they fill one file-scope
 * Stamps record with wall-clock, thread-CPU and allocation readings at each boundary, and call the
 * optional mark callback. After enterFrame returns, engineParts turns those stamps into a
 * FrameSample, and frame adds the window's render, finish and swap around it. FrameSums keeps the
 * samples and writes their means and medians as benchmark counters.
 */
#include "scene/EngineFrame.h"

#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/Event.h"
#include "stagekit/events/EventDispatcher.h"
#include "support/BenchWindow.h"
#include "support/CountingAllocator.h"

namespace benchscene {

using benchsupport::allocationsHere;
using benchsupport::allocationsTotal;
using benchsupport::BenchWindow;
using benchsupport::nowNs;
using benchsupport::threadCpuNs;

namespace {

// Where the main thread is inside the engine's frame.
struct Stamps {
    // Wall-clock readings at each boundary; drawDone is taken at the post-draw signal, so it ends
    // the batch part.
    std::int64_t updateStart = 0, updateEnd = 0, drawStart = 0, drawEnd = 0, drawDone = 0;
    // There is no CPU stamp at the draw's end, so CPU time covers draw and batch together as one
    // span.
    std::int64_t cpuUpdateStart = 0, cpuUpdateEnd = 0, cpuDrawStart = 0, cpuDrawDone = 0;
    // Values of allocationsHere at the same boundaries as the wall-clock stamps.
    std::uint64_t aUpdateStart = 0, aUpdateEnd = 0, aDrawStart = 0, aDrawEnd = 0, aDrawDone = 0;
};
// One shared record, overwritten every frame, so engineParts must read it straight after the frame
// that filled it.
Stamps stamps;
// Null until setMarks installs a callback; mark then does nothing.
void (*marks)(Mark) = nullptr;

void mark(Mark m) {
    if (marks) marks(m);
}

// The mark comes before the stamps at a start and after them at an end, so the callback's own work
// falls outside every timed span.
void onPreUpdate() {
    mark(Mark::UpdateStart);
    stamps.cpuUpdateStart = threadCpuNs();
    stamps.updateStart = nowNs();
    stamps.aUpdateStart = allocationsHere();
}
void onPostUpdate() {
    stamps.updateEnd = nowNs();
    stamps.aUpdateEnd = allocationsHere();
    stamps.cpuUpdateEnd = threadCpuNs();
    mark(Mark::UpdateEnd);
}
void onPostDraw() {
    stamps.drawDone = nowNs();
    stamps.aDrawDone = allocationsHere();
    stamps.cpuDrawDone = threadCpuNs();
    mark(Mark::BatchEnd);
}

long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

}  // namespace

// Only stores the pointer; the next mark of any frame uses it.
void setMarks(void (*onMark)(Mark)) { marks = onMark; }

void TimedState::create() {
    orb::OrbState::create();
    // Free functions: adding them again after a switch does not repeat them.
    auto& signals = *orb::OrbG::signals;
    signals.preUpdate->add(&onPreUpdate);
    signals.postUpdate->add(&onPostUpdate);
    signals.postDraw->add(&onPostDraw);
}

// The DrawEnd mark and the drawEnd stamps also open the batch part, which runs until onPostDraw.
void TimedState::draw() {
    mark(Mark::DrawStart);
    stamps.cpuDrawStart = threadCpuNs();
    stamps.drawStart = nowNs();
    stamps.aDrawStart = allocationsHere();
    orb::OrbState::draw();
    stamps.drawEnd = nowNs();
    stamps.aDrawEnd = allocationsHere();
    mark(Mark::DrawEnd);
}

// A function-local static built on the first call: later calls ignore their sizes and return the
// same runner, which is never deleted.
EngineRunner& EngineRunner::get(int gameWidth, int gameHeight) {
    static auto* r = new EngineRunner(gameWidth, gameHeight, BenchWindow::get().stage());
    return *r;
}

EngineRunner& EngineRunner::offscreen(int gameWidth, int gameHeight) {
    // The stage lives until the process ends, as the window's does.
    static auto* stage = new std::shared_ptr<stagekit::display::Stage>(
        stagekit::display::Stage::create(nullptr, gameWidth, gameHeight));
    // Same single-instance rule as get, with the runner tied to the leaked offscreen stage.
    static auto* r = new EngineRunner(gameWidth, gameHeight, **stage);
    return *r;
}

EngineRunner::EngineRunner(int gameWidth, int gameHeight, stagekit::display::Stage& stage) {
    // The factory makes a plain TimedState, so the game starts in a timed state before any scene
    // is shown.
    game = orb::OrbGame::make(
        gameWidth, gameHeight, [] { return std::static_pointer_cast<orb::OrbState>(TimedState::make()); }, 60,
        60, true);
    // The game's timer reads clock_, so game time moves only when enterFrame advances it.
    game->getTimer = [this] { return clock_; };
    stage.addChild(game);
}

void EngineRunner::enterFrame() {
    // 17 ms on the clock and an empty accumulator: exactly one fixed step.
    clock_ += 17;
    // Resetting the accumulator stops the remainder left by each 17 ms tick from building up
    // across frames into an extra step.
    game->_accumulator = 0;
    // Both broadcasts run the game's whole frame on the calling thread; nothing is rendered here.
    stagekit::events::EventDispatcher::broadcast(stagekit::events::Event::ENTER_FRAME);
    stagekit::events::EventDispatcher::broadcast(stagekit::events::Event::EXIT_FRAME);
}

void EngineRunner::show(const std::shared_ptr<orb::OrbState>& state) {
    orb::OrbG::switchState(state);
    // This costs one clock tick and one frame's work before any measured frame.
    enterFrame();  // the switch happens in this frame's step
    game->set_visible(true);
}

void EngineRunner::hide() {
    game->set_visible(false);
    // The empty TimedState replaces the scene in the next frame's step, which releases the scene's
    // objects.
    orb::OrbG::switchState(TimedState::make());
    enterFrame();
}

namespace {
// The engine's parts of a frame whose enterFrame took `enterNs`, from the
// stamps its state and signals left.
void engineParts(FrameSample& s, std::int64_t enterNs) {
    // Each part is a difference of two stamps from the frame just run.
    s.update = double(stamps.updateEnd - stamps.updateStart);
    s.draw = double(stamps.drawEnd - stamps.drawStart);
    s.batch = double(stamps.drawDone - stamps.drawEnd);
    // Worked example: enterFrame 10 ms, update 3 ms, draw plus batch 5 ms gives loop 2 ms.
    s.loop = double(enterNs) - s.update - double(stamps.drawDone - stamps.drawStart);
    s.engineCpu = double(stamps.cpuUpdateEnd - stamps.cpuUpdateStart) +
                  double(stamps.cpuDrawDone - stamps.cpuDrawStart);
    s.allocUpdate = double(stamps.aUpdateEnd - stamps.aUpdateStart);
    s.allocDraw = double(stamps.aDrawEnd - stamps.aDrawStart);
    s.allocBatch = double(stamps.aDrawDone - stamps.aDrawEnd);
}
}  // namespace

// Only the engine's parts and total are filled; submit, finish, swap and the allocation totals
// stay zero.
FrameSample EngineRunner::frameUnrendered() {
    FrameSample s;
    const std::int64_t t0 = nowNs();
    enterFrame();
    const std::int64_t t1 = nowNs();
    engineParts(s, t1 - t0);
    s.total = double(t1 - t0);
    return s;
}

FrameSample EngineRunner::frame(bool finish) {
    auto& w = BenchWindow::get();
    FrameSample s;
    // allocMain compares allocationsHere across the whole frame, allocAll compares
    // allocationsTotal.
    const std::uint64_t mainBefore = allocationsHere(), allBefore = allocationsTotal();
    const long faultsBefore = minorFaults();
    const std::int64_t t0 = nowNs();
    enterFrame();
    const std::int64_t t1 = nowNs();
    // Read after t1, so these readings are not charged to the engine's time.
    const std::uint64_t a1 = allocationsHere();
    const std::int64_t c1 = threadCpuNs();
    w.renderStage();
    s.submitCpu = double(threadCpuNs() - c1);
    const std::int64_t t2 = nowNs();
    const std::uint64_t a2 = allocationsHere();
    // Without finish the call is skipped, so the finish part is near zero and the GL's remaining
    // work lands in the next frame's submit.
    if (finish) w.finish();
    const std::int64_t t3 = nowNs();
    // Without glFinish the frame ends as a game's that runs behind: the GL
    // draws it while the next frame's engine work runs, and the next
    // renderStage shows it first (that wait counts in submit).
    if (finish)
        w.swap();
    else
        w.swapLater();
    const std::int64_t t4 = nowNs();
    engineParts(s, t1 - t0);
    s.submit = double(t2 - t1);
    s.finish = double(t3 - t2);
    s.swap = double(t4 - t3);
    s.total = double(t4 - t0);
    s.pageFaults = double(minorFaults() - faultsBefore);
    s.allocSubmit = double(a2 - a1);
    s.allocMain = double(allocationsHere() - mainBefore);
    s.allocAll = double(allocationsTotal() - allBefore);
    s.drawCalls = w.drawCalls();
    // Read from a static counter of the engine's draw items, while drawCalls comes from the
    // window.
    s.batches = orb::graphics::tile::OrbDrawBaseItem::drawCalls;
    return s;
}

// Takes the vector by value so sorting leaves the caller's data alone; empty gives 0. Example
// {4,1,3,2} sorts to 1,2,3,4, m is 2, giving 0.5*(2+3)=2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

double FrameSums::medianFrameMs() const {
    std::vector<double> v;
    // Totals are in ns, so dividing by 1e6 gives ms.
    for (const auto& s : samples) v.push_back(s.total / 1e6);
    return median(v);
}

double FrameSums::medianEngineNs() const {
    std::vector<double> v;
    for (const auto& s : samples) v.push_back(s.engine());
    return median(v);
}

double FrameSums::medianEngineCpuNs() const {
    std::vector<double> v;
    for (const auto& s : samples) v.push_back(s.engineCpu);
    return median(v);
}

// Means come from sums divided by the sample count; medians are recomputed from the samples.
// draw_calls and batches come from the last sample only. No samples writes no counters.
void FrameSums::report(benchmark::State& state, int sprites) const {
    if (samples.empty()) return;
    FrameSample sum;
    for (const auto& s : samples) {
        sum.update += s.update, sum.draw += s.draw, sum.batch += s.batch, sum.loop += s.loop;
        sum.submit += s.submit, sum.finish += s.finish, sum.swap += s.swap, sum.submitCpu += s.submitCpu;
        sum.allocUpdate += s.allocUpdate, sum.allocDraw += s.allocDraw, sum.allocBatch += s.allocBatch;
        sum.allocSubmit += s.allocSubmit, sum.allocMain += s.allocMain, sum.allocAll += s.allocAll;
        sum.pageFaults += s.pageFaults;
    }
    const double n = double(samples.size());
    // Example: 30e6 ns summed over 3 samples gives 10 ms per frame.
    auto ms = [n](double ns) { return ns / n / 1e6; };
    state.counters["update_ms"] = ms(sum.update);
    state.counters["draw_ms"] = ms(sum.draw);
    state.counters["batch_ms"] = ms(sum.batch);
    state.counters["loop_ms"] = ms(sum.loop);
    state.counters["engine_ms"] = ms(sum.update + sum.draw + sum.batch);
    state.counters["engine_ms_med"] = medianEngineNs() / 1e6;
    state.counters["engine_cpu_ms_med"] = medianEngineCpuNs() / 1e6;
    state.counters["submit_ms"] = ms(sum.submit);
    state.counters["submit_cpu_ms"] = ms(sum.submitCpu);
    state.counters["finish_ms"] = ms(sum.finish);
    state.counters["swap_ms"] = ms(sum.swap);
    state.counters["frame_ms_med"] = medianFrameMs();
    state.counters["draw_calls"] = samples.back().drawCalls;
    state.counters["batches"] = samples.back().batches;
    state.counters["allocs_update"] = sum.allocUpdate / n;
    state.counters["allocs_draw"] = sum.allocDraw / n;
    state.counters["allocs_batch"] = sum.allocBatch / n;
    state.counters["allocs_submit"] = sum.allocSubmit / n;
    state.counters["allocs_main"] = sum.allocMain / n;
    state.counters["allocs_all"] = sum.allocAll / n;
    state.counters["page_faults"] = sum.pageFaults / n;
    if (sprites > 0) {
        // Engine figures per sprite use medians, while submit and allocations per sprite use
        // means.
        state.counters["engine_ns/sprite"] = medianEngineNs() / sprites;
        state.counters["engine_cpu_ns/sprite"] = medianEngineCpuNs() / sprites;
        state.counters["submit_ns/sprite"] = sum.submit / n / sprites;
        state.counters["allocs/sprite"] = (sum.allocUpdate + sum.allocDraw + sum.allocBatch) / n / sprites;
    }
}

}  // namespace benchscene
