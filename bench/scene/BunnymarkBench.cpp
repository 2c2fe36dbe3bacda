// The bunnymark in one program, three ways, in one 1280 × 720 GL window that
// is swapped every frame as a game's is:
//   Engine:    N OrbSprites in an OrbState, moved by the engine's motion and
//              bounced in their update, drawn through OrbGame's fixed-step
//              loop, one camera and the tile method's draw stack, then the
//              stage's GL renderer.
//   Platform:  the same scene with no engine: one display-list sprite whose
//              Graphics is refilled every frame with one shader-filled
//              drawQuads, as the engine's camera fills its canvas.
//   Reference: the same scene through plain GL: one vertex buffer, one draw
//              call, a minimal shader.
// Every frame ends with glFinish and a swap. Per frame the engine reports its
// main-thread CPU split into update, draw (sprite draw -> drawPixels into the
// camera's batches), batch (the camera turning its batches into the canvas's
// commands) and submit (the stage renderer and the GL driver's share of it),
// the draw calls, and heap allocations counted by the program's own
// allocator. Every path also reports workers_cpu_ms: the CPU time per frame
// of the process's other threads, the GL driver's rasterising workers, a
// measure of the GPU-side work that a loaded machine disturbs less than the
// time glFinish waits. At the end a table puts the three side by side with the ratios
// engine / reference and engine / platform.
//
// The user's frame is the form a player sees: the engine scene and the
// reference loop each drawing into the window and swapping, with no glFinish,
// so the software rasteriser's work on one frame may overlap the CPU work of
// the next. The two run alternately, several times per count, with the same
// heap settings; a second table gives their frame medians and the ratio.
//
// Run through tools/run-bench.sh (it starts a private Xvfb); ORB_HEAP_DEFAULTS=1
// leaves the allocator's thresholds at the C library's defaults for a figure
// without the game's settings.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "scene/Bunnies.h"
#include "scene/BunnyScene.h"
#include "scene/EngineFrame.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "support/BenchWindow.h"
#include "support/CountingAllocator.h"
#include "support/ProcessMemory.h"
#include "support/ReferenceLoop.h"
#include "support/gl/EngineLikeShader.h"

namespace {

using benchscene::Bunny;
using benchscene::median;
using benchsupport::allocationsHere;
using benchsupport::allocationsTotal;
using benchsupport::BenchWindow;
using benchsupport::nowNs;

constexpr int kW = BenchWindow::kWidth, kH = BenchWindow::kHeight;
static_assert(kW == benchscene::kScreenWidth && kH == benchscene::kScreenHeight,
              "the engine's bunnies bounce inside the window");
constexpr double kMaxX = benchscene::kBunnyMaxX, kMaxY = benchscene::kBunnyMaxY;
constexpr int kWarmUpFrames = 10;

// Medians of the whole frame per path and count, over every repetition,
// for the closing table.
struct Figures {
    std::vector<double> frameMs, engineNsPerSprite, engineCpuNsPerSprite;
};
// Alternating runs per count of the user's frame.
constexpr int kUserFrameRounds = 3;
std::map<std::pair<std::string, int>, Figures>& results() {
    static auto* r = new std::map<std::pair<std::string, int>, Figures>();
    return *r;
}

// --- the engine path ----------------------------------------------------------

// The platform scene's canvas, hidden while the other paths run.
std::shared_ptr<stagekit::display::Sprite>& platformCanvas() {
    static auto* c = new std::shared_ptr<stagekit::display::Sprite>();
    return *c;
}

void hideOthers() {
    if (auto& c = platformCanvas()) c->set_visible(false);
}

// The engine showing a fresh scene of n bunnies, the other paths hidden.
benchscene::EngineRunner& showBunnies(int n) {
    hideOthers();
    auto& engine = benchscene::EngineRunner::get(kW, kH);
    auto scene = benchscene::BunnyState::make();
    scene->count = n;
    engine.show(scene);
    return engine;
}

void BM_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& w = BenchWindow::get();
    auto& engine = showBunnies(n);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame();
    w.pollEvents();
    benchscene::FrameSums sums;
    const benchsupport::WorkerCpu workers;
    for (auto _ : state) sums.add(engine.frame());
    state.counters["workers_cpu_ms"] = workers.msPer(double(state.iterations()));
    sums.report(state, n);
    w.shoot("bunnymark-engine-" + std::to_string(n), [&] {
        engine.enterFrame();
        w.renderStage();
    });
    auto& f = results()[{"engine", n}];
    f.frameMs.push_back(sums.medianFrameMs());
    f.engineNsPerSprite.push_back(sums.medianEngineNs() / n);
    f.engineCpuNsPerSprite.push_back(sums.medianEngineCpuNs() / n);
    engine.hide();
}

// The engine's frames alone, never rendered: update, draw and batch run back
// to back, so the scene's memory stays as warm as the engine's own work
// leaves it. Beside BM_Engine's engine CPU it shows what the GL work between
// two frames costs the engine in cache misses.
void BM_EngineUnrendered(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& engine = showBunnies(n);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.enterFrame();
    benchscene::FrameSums sums;
    for (auto _ : state) sums.add(engine.frameUnrendered());
    std::vector<double> update, draw;
    for (const auto& s : sums.samples) {
        update.push_back(s.update);
        draw.push_back(s.draw);
    }
    state.counters["engine_cpu_ns/sprite"] = sums.medianEngineCpuNs() / n;
    state.counters["update_ns/sprite"] = median(update) / n;
    state.counters["draw_ns/sprite"] = median(draw) / n;
    results()[{"unrendered", n}].engineCpuNsPerSprite.push_back(sums.medianEngineCpuNs() / n);
    engine.hide();
}

// --- the platform path ---------------------------------------------------------

struct PlatformScene {
    std::shared_ptr<EngineLikeShader> shader;
    std::shared_ptr<stagekit::display::BitmapData> sheet;
    std::vector<Bunny> bunnies;
    std::vector<double> rects, transforms, alphas;
    benchscene::XorShift rng;

    explicit PlatformScene(int n) : bunnies(benchscene::spawnBunnies(n, kW, kH)) {
        auto& canvas = platformCanvas();
        if (!canvas) {
            canvas = std::make_shared<stagekit::display::Sprite>();
            BenchWindow::get().stage().addChild(canvas);
        }
        canvas->set_visible(true);
        shader = EngineLikeShader::create();
        sheet = benchscene::bunnySheetBitmap();
        shader->bitmap->input = sheet;
        shader->hasTransform->value = std::vector<bool>{true};
        shader->hasColorTransform->value = std::vector<bool>{false};
        rects.reserve(bunnies.size() * 4);
        transforms.reserve(bunnies.size() * 6);
        alphas.reserve(bunnies.size() * 4);
    }
    ~PlatformScene() {
        platformCanvas()->get_graphics()->clear();
        platformCanvas()->set_visible(false);
    }
    // One fixed step, then the canvas refilled as the engine's camera fills
    // its own.
    void step() {
        benchscene::stepBunnies(bunnies, 1.0 / 60, kMaxX, kMaxY, rng);
        rects.clear();
        transforms.clear();
        alphas.clear();
        for (const Bunny& b : bunnies) {
            const double fx = (b.frame % 4) * benchscene::kFrameSide,
                         fy = (b.frame / 4) * benchscene::kFrameSide;
            rects.insert(rects.end(),
                         {fx, fy, double(benchscene::kFrameSide), double(benchscene::kFrameSide)});
            transforms.insert(transforms.end(), {1, 0, 0, 1, b.x, b.y});
            alphas.insert(alphas.end(), {1, 1, 1, 1});
        }
        auto& g = *platformCanvas()->get_graphics();
        g.clear();
        shader->alpha->value = alphas;
        g.beginShaderFill(shader);
        g.drawQuads(rects, nullptr, &transforms);
    }
};

void BM_Platform(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& w = BenchWindow::get();
    PlatformScene scene(n);
    auto frame = [&] {
        scene.step();
        w.renderStage();
        w.finish();
        w.swap();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    w.pollEvents();
    double cpu = 0, submit = 0, finish = 0, swap = 0, allocMain = 0, allocScene = 0;
    std::vector<double> frames;
    const benchsupport::WorkerCpu workers;
    for (auto _ : state) {
        const std::uint64_t a0 = allocationsHere();
        const std::int64_t t0 = nowNs();
        scene.step();
        const std::int64_t t1 = nowNs();
        const std::uint64_t a1 = allocationsHere();
        w.renderStage();
        const std::int64_t t2 = nowNs();
        w.finish();
        const std::int64_t t3 = nowNs();
        w.swap();
        const std::int64_t t4 = nowNs();
        cpu += double(t1 - t0);
        submit += double(t2 - t1);
        finish += double(t3 - t2);
        swap += double(t4 - t3);
        allocMain += double(allocationsHere() - a0);
        allocScene += double(a1 - a0);
        frames.push_back(double(t4 - t0) / 1e6);
    }
    const double it = double(state.iterations());
    state.counters["workers_cpu_ms"] = workers.msPer(it);
    w.shoot("bunnymark-platform-" + std::to_string(n), [&] {
        scene.step();
        w.renderStage();
    });
    state.counters["scene_ms"] = cpu / it / 1e6;
    state.counters["submit_ms"] = submit / it / 1e6;
    state.counters["finish_ms"] = finish / it / 1e6;
    state.counters["swap_ms"] = swap / it / 1e6;
    state.counters["frame_ms_med"] = median(frames);
    state.counters["scene_ns/sprite"] = cpu / it / n;
    state.counters["draw_calls"] = w.drawCalls();
    state.counters["allocs_main"] = allocMain / it;
    state.counters["allocs_scene"] = allocScene / it;
    results()[{"platform", n}].frameMs.push_back(median(frames));
}

// --- the reference loop -----------------------------------------------------------

// The reference loop's scene: the same bunnies stepped the same way, drawn
// as one streamed buffer of quads in one draw call.
class ReferenceScene {
public:
    explicit ReferenceScene(int n)
        : pixels(benchscene::bunnySheetPixels()),
          loop(pixels.data(), benchscene::kSheetSide, benchscene::kSheetSide),
          bunnies(benchscene::spawnBunnies(n, kW, kH)),
          quads(bunnies.size()) {}

    void step() {
        benchscene::stepBunnies(bunnies, 1.0 / 60, kMaxX, kMaxY, rng);
        for (std::size_t i = 0; i < bunnies.size(); ++i) {
            const Bunny& b = bunnies[i];
            const float u = float(b.frame % 4) * kUv, v = float(b.frame / 4) * kUv;
            quads[i] = {float(b.x),
                        float(b.y),
                        u,
                        v,
                        u + kUv,
                        v + kUv,
                        float(benchscene::kFrameSide),
                        float(benchscene::kFrameSide)};
        }
        loop.draw(kW, kH, quads);
    }

    benchsupport::ReferenceLoop& gl() { return loop; }

private:
    static constexpr float kUv = float(benchscene::kFrameSide) / benchscene::kSheetSide;
    std::vector<std::uint32_t> pixels;
    benchsupport::ReferenceLoop loop;
    std::vector<Bunny> bunnies;
    std::vector<benchsupport::ReferenceLoop::Quad> quads;
    benchscene::XorShift rng;
};

void BM_Reference(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& w = BenchWindow::get();
    hideOthers();
    ReferenceScene scene(n);
    auto& loop = scene.gl();
    auto step = [&] { scene.step(); };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        step();
        w.finish();
        w.swap();
    }
    w.pollEvents();
    double cpu = 0, finish = 0, swap = 0, allocMain = 0, build = 0, submit = 0;
    std::vector<double> frames;
    const benchsupport::WorkerCpu workers;
    for (auto _ : state) {
        const std::uint64_t a0 = allocationsHere();
        const std::int64_t t0 = nowNs();
        step();
        const std::int64_t t1 = nowNs();
        w.finish();
        const std::int64_t t2 = nowNs();
        w.swap();
        const std::int64_t t3 = nowNs();
        cpu += double(t1 - t0);
        finish += double(t2 - t1);
        swap += double(t3 - t2);
        allocMain += double(allocationsHere() - a0);
        build += double(loop.buildNs());
        submit += double(loop.submitNs());
        frames.push_back(double(t3 - t0) / 1e6);
    }
    const double it = double(state.iterations());
    state.counters["workers_cpu_ms"] = workers.msPer(it);
    w.shoot("bunnymark-reference-" + std::to_string(n), step);
    state.counters["cpu_ms"] = cpu / it / 1e6;
    state.counters["finish_ms"] = finish / it / 1e6;
    state.counters["swap_ms"] = swap / it / 1e6;
    state.counters["frame_ms_med"] = median(frames);
    state.counters["cpu_ns/sprite"] = cpu / it / n;
    state.counters["build_ns/sprite"] = build / it / n;
    state.counters["submit_ms"] = submit / it / 1e6;
    state.counters["draw_calls"] = 1;
    state.counters["allocs_main"] = allocMain / it;
    results()[{"reference", n}].frameMs.push_back(median(frames));
}

// --- the user's frame -------------------------------------------------------------

void BM_EngineUserFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& w = BenchWindow::get();
    auto& engine = showBunnies(n);
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame(false);
    w.pollEvents();
    benchscene::FrameSums sums;
    const benchsupport::WorkerCpu workers;
    for (auto _ : state) sums.add(engine.frame(false));
    w.showPending();
    state.counters["workers_cpu_ms"] = workers.msPer(double(state.iterations()));
    sums.report(state, n);
    auto& f = results()[{"engine-user", n}];
    f.frameMs.push_back(sums.medianFrameMs());
    f.engineCpuNsPerSprite.push_back(sums.medianEngineCpuNs() / n);
    engine.hide();
}

void BM_ReferenceUserFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& w = BenchWindow::get();
    hideOthers();
    ReferenceScene scene(n);
    auto step = [&] { scene.step(); };
    for (int i = 0; i < kWarmUpFrames; ++i) {
        step();
        w.swap();
    }
    w.pollEvents();
    double cpu = 0;
    std::vector<double> frames;
    const benchsupport::WorkerCpu workers;
    for (auto _ : state) {
        const std::int64_t t0 = nowNs();
        step();
        const std::int64_t t1 = nowNs();
        w.swap();
        const std::int64_t t2 = nowNs();
        cpu += double(t1 - t0);
        frames.push_back(double(t2 - t0) / 1e6);
    }
    const double it = double(state.iterations());
    state.counters["workers_cpu_ms"] = workers.msPer(it);
    state.counters["cpu_ms"] = cpu / it / 1e6;
    state.counters["frame_ms_med"] = median(frames);
    results()[{"reference-user", n}].frameMs.push_back(median(frames));
}

void printUserFrameTable() {
    std::printf("\nUser's frame, %d x %d window, swaps and no glFinish, medians of %d alternating runs:\n",
                kW, kH, kUserFrameRounds);
    std::printf("%8s %12s %12s %9s %18s\n", "sprites", "engine ms", "reference ms", "eng/ref",
                "engine cpu ns/spr");
    std::vector<int> counts;
    for (const auto& [key, f] : results())
        if (key.first == "engine-user" && std::find(counts.begin(), counts.end(), key.second) == counts.end())
            counts.push_back(key.second);
    std::sort(counts.begin(), counts.end());
    for (int n : counts) {
        const auto& e = results()[{"engine-user", n}];
        const auto& r = results()[{"reference-user", n}];
        const double em = median(e.frameMs), rm = median(r.frameMs);
        std::printf("%8d %12.3f %12.3f %9.3f %18.1f\n", n, em, rm, rm > 0 ? em / rm : 0,
                    median(e.engineCpuNsPerSprite));
    }
}

void printTable() {
    std::printf("\nBunnymark, %d x %d window, medians of the whole frame (glFinish and swap):\n", kW, kH);
    std::printf("%8s %12s %12s %12s %9s %9s %18s %18s %18s\n", "sprites", "engine ms", "platform ms",
                "reference ms", "eng/ref", "eng/plat", "engine ns/sprite", "engine cpu ns/spr",
                "unrendered cpu ns");
    std::vector<int> counts;
    for (const auto& [key, f] : results())
        if (std::find(counts.begin(), counts.end(), key.second) == counts.end()) counts.push_back(key.second);
    std::sort(counts.begin(), counts.end());
    auto get = [](const std::string& path, int n, std::vector<double> Figures::*which = &Figures::frameMs) {
        auto it = results().find({path, n});
        if (it == results().end()) return 0.0;
        return median(it->second.*which);
    };
    for (int n : counts) {
        const double e = get("engine", n), p = get("platform", n), r = get("reference", n);
        std::printf("%8d %12.3f %12.3f %12.3f %9.3f %9.3f %18.1f %18.1f %18.1f\n", n, e, p, r,
                    r > 0 ? e / r : 0, p > 0 ? e / p : 0, get("engine", n, &Figures::engineNsPerSprite),
                    get("engine", n, &Figures::engineCpuNsPerSprite),
                    get("unrendered", n, &Figures::engineCpuNsPerSprite));
    }
    const auto mem = benchsupport::residentMemory();
    std::printf("resident memory: peak %ld kB, now %ld kB\n", mem.peakKb, mem.currentKb);
}

}  // namespace

int main(int argc, char** argv) {
    const bool tuned = benchsupport::tuneAllocator(argv);
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchWindow::get();
    // Each count runs the three paths one after another, so the ratios
    // compare frames measured under the same load.
    for (int n : {1000, 10000, 50000, 100000}) {
        const double minTime = n >= 100000 ? 5.0 : n >= 50000 ? 3.0 : 1.0;
        benchmark::RegisterBenchmark("BM_Engine", BM_Engine)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(minTime);
        benchmark::RegisterBenchmark("BM_EngineUnrendered", BM_EngineUnrendered)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(minTime);
        benchmark::RegisterBenchmark("BM_Platform", BM_Platform)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(minTime);
        benchmark::RegisterBenchmark("BM_Reference", BM_Reference)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(minTime);
    }
    // The user's frame: engine and reference alternating, round after round.
    for (int n : {1000, 10000, 50000}) {
        const double minTime = n >= 50000 ? 2.0 : 1.0;
        for (int round = 0; round < kUserFrameRounds; ++round) {
            benchmark::RegisterBenchmark("BM_EngineUserFrame", BM_EngineUserFrame)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(minTime);
            benchmark::RegisterBenchmark("BM_ReferenceUserFrame", BM_ReferenceUserFrame)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(minTime);
        }
    }
    benchmark::AddCustomContext("mallopt", tuned ? "tuned for frames" : "C library defaults");
    benchmark::AddCustomContext("huge pages", benchsupport::heapHasHugePages() ? "asked for" : "no");
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    printUserFrameTable();
    benchmark::Shutdown();
    return 0;
}
