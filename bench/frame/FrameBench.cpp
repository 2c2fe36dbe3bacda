// Frame time and draw calls for N moving sprites of one texture (N = 1,000,
// 10,000, 50,000 and 100,000), drawn the way the engine draws them: every
// frame the sprites move, their source rectangles, matrices and per-vertex
// alphas are rebuilt, and the whole set goes out as one drawQuads batch under
// the engine's quad shader. The frame is finished (glFinish) before the clock
// stops, so software GL pays its full rasterisation cost. The off-screen
// benchmarks draw into a framebuffer of a hidden context; the window ones
// draw into a real 1280 x 720 window and swap its buffers as a game does.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hostkit/app/Window.h"
#include "native/gl/Renderer.h"
#include "orb/graphics/tile/OrbGraphicsShaderSource.h"
#include "runtime/Heap.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/GraphicsShader.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "support/BenchWindow.h"
#include "support/gl/EngineLikeShader.h"
#include "support/gl/GlFixture.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kSprite = 16;

// The allocator settings of the game's start-up, unless ORB_HEAP_DEFAULTS=1
// asks for the C library's defaults (to compare the two).
const bool heapTuned = [] {
    const char* keep = std::getenv("ORB_HEAP_DEFAULTS");
    return keep && std::string(keep) == "1" ? false : runtime::Heap::tuneForFrames();
}();

// Minor page faults of the whole process (the GL driver's threads included).
long pageFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Per-frame page faults and whether the heap was tuned, as counters.
void reportFaults(benchmark::State& state, long faultsBefore) {
    state.counters["faults/frame"] = double(pageFaults() - faultsBefore) /
                                     double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["heap_tuned"] = heapTuned ? 1 : 0;
}

// The hidden context, made current (the window benchmarks use another).
gltest::OffscreenGl& gl() {
    static auto* g = new gltest::OffscreenGl(kWidth, kHeight);
    g->context->makeCurrent();
    return *g;
}

// Every benchmark runs at the four sprite counts; the larger ones long
// enough for a few dozen frames.
void counts(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); }
void small(benchmark::internal::Benchmark* b) { counts(b->Arg(1000)->Arg(10000)); }
void large(benchmark::internal::Benchmark* b) { counts(b->Arg(50000)->Arg(100000)->MinTime(5)); }

// A 4 × 4 sheet of 16-pixel frames, premultiplied, half of each frame
// transparent so blending does real work.
struct Sheet {
    std::vector<std::uint32_t> pixels;
    native::gl::TextureSource source;
    Sheet() : pixels(64 * 64) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                bool solid = ((x % 16) - 8) * ((x % 16) - 8) + ((y % 16) - 8) * ((y % 16) - 8) < 49;
                std::uint32_t c = 0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                                  static_cast<std::uint32_t>(y * 4) << 8 | 0x80;
                pixels[y * 64 + x] = solid ? c : 0;
            }
        source.id = 1;
        source.version = 1;
        source.width = 64;
        source.height = 64;
        source.stride = 64 * 4;
        source.pixels = pixels.data();
    }
};

struct Scene {
    struct Sprite {
        double x, y, vx, vy;
        int frame;
    };
    std::vector<Sprite> sprites;
    std::vector<double> rects, transforms, alphas;

    explicit Scene(int n) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> px(0, kWidth - kSprite), py(0, kHeight - kSprite), v(-3, 3);
        for (int i = 0; i < n; ++i) sprites.push_back({px(rng), py(rng), v(rng), v(rng), i % 16});
        rects.reserve(n * 4);
        transforms.reserve(n * 6);
        alphas.reserve(n * 4);
    }

    // Moves every sprite and lays the batch out again, as the engine's
    // camera does each frame.
    void step() {
        rects.clear();
        transforms.clear();
        alphas.clear();
        for (Sprite& s : sprites) {
            s.x += s.vx;
            s.y += s.vy;
            if (s.x < 0 || s.x > kWidth - kSprite) s.vx = -s.vx;
            if (s.y < 0 || s.y > kHeight - kSprite) s.vy = -s.vy;
            rects.insert(rects.end(), {double(s.frame % 4 * 16), double(s.frame / 4 * 16), 16, 16});
            transforms.insert(transforms.end(), {1, 0, 0, 1, s.x, s.y});
            alphas.insert(alphas.end(), {1, 1, 1, 1});
        }
    }
};

// The fill that draws the scene's batch with a pair of the engine's quad
// programs: per-vertex alphas, no colour transform.
native::gl::ShaderFill sceneFill(const Sheet& sheet, const Scene& scene, const std::string& vertex,
                                 const std::string& fragment) {
    static const std::vector<double> none, hasColorTransform{0}, hasTransform{1};
    native::gl::ShaderFill fill;
    fill.vertexSource = &vertex;
    fill.fragmentSource = &fragment;
    fill.params = {{"alpha", scene.alphas},
                   {"colorMultiplier", none},
                   {"colorOffset", none},
                   {"hasColorTransform", hasColorTransform},
                   {"hasTransform", hasTransform}};
    fill.samplers = {{"bitmap", sheet.source, native::gl::Filter::Nearest, native::gl::Wrap::Clamp}};
    return fill;
}

// One frame of the scene into the off-screen target, finished.
void drawScene(gltest::OffscreenGl& g, const Sheet& sheet, const Scene& scene, const std::string& vertex,
               const std::string& fragment) {
    const native::gl::ShaderFill fill = sceneFill(sheet, scene, vertex, fragment);
    g.target.bind();
    g.renderer.beginFrame(kWidth, kHeight, 0xFF000000u);
    g.renderer.drawQuads(native::gl::DrawState{}, fill, scene.rects, {}, scene.transforms);
    g.renderer.endFrame();
    g.renderer.finish();
}

void BM_GlFrame(benchmark::State& state) {
    gltest::OffscreenGl& g = gl();
    Sheet sheet;
    Scene scene(static_cast<int>(state.range(0)));
    int drawCalls = 0;
    const long faults = pageFaults();
    for (auto _ : state) {
        scene.step();
        drawScene(g, sheet, scene, testsupport::engineQuadVertex(), testsupport::engineQuadFragment());
        drawCalls = g.renderer.stats().drawCalls;
    }
    reportFaults(state, faults);
    state.counters["draw_calls"] = drawCalls;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(g.context->renderer());
}

BENCHMARK(BM_GlFrame)->Apply(small);
BENCHMARK(BM_GlFrame)->Apply(large);

// The engine's quad programs on the BM_GlFrame scene: the full pair
// (program 0) and the lighter pairs the engine picks for batches without
// colour transform (1) and, in addition, without alpha other than 1 (2),
// which draw the same pixels.
const std::string& programSource(int program, bool vertex) {
    using Source = orb::graphics::tile::OrbGraphicsShaderSource;
    static const std::string sources[3][2] = {{Source::vertex, Source::fragment},
                                              {Source::alphaVertex, Source::alphaFragment},
                                              {Source::plainVertex, Source::plainFragment}};
    return sources[std::clamp(program, 0, 2)][vertex ? 0 : 1];
}

void BM_GlFrameProgram(benchmark::State& state) {
    gltest::OffscreenGl& g = gl();
    Sheet sheet;
    Scene scene(static_cast<int>(state.range(0)));
    const int program = static_cast<int>(state.range(1));
    const long faults = pageFaults();
    for (auto _ : state) {
        scene.step();
        drawScene(g, sheet, scene, programSource(program, true), programSource(program, false));
    }
    reportFaults(state, faults);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_GlFrameProgram)
    ->ArgsProduct({{10000, 50000}, {0, 1, 2}})
    ->ArgNames({"n", "program"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The main thread's CPU time in the one drawQuads call of the BM_GlFrame
// scene under the lightest program: building and streaming the vertices
// and the GL driver's own work on them (vertex shading, triangle set-up),
// without the rasterising that glFinish waits for. CPU time, as a median
// over the frames, so a loaded machine disturbs it little.
void BM_QuadSubmit(benchmark::State& state) {
    gltest::OffscreenGl& g = gl();
    Sheet sheet;
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<double> hasColorTransform{0}, hasTransform{1};
    std::vector<double> cpu;
    for (auto _ : state) {
        scene.step();
        native::gl::ShaderFill fill;
        fill.vertexSource = &programSource(2, true);
        fill.fragmentSource = &programSource(2, false);
        fill.params = {{"hasColorTransform", hasColorTransform}, {"hasTransform", hasTransform}};
        fill.samplers = {{"bitmap", sheet.source, native::gl::Filter::Nearest, native::gl::Wrap::Clamp}};
        g.target.bind();
        g.renderer.beginFrame(kWidth, kHeight, 0xFF000000u);
        const std::int64_t c0 = benchsupport::threadCpuNs();
        g.renderer.drawQuads(native::gl::DrawState{}, fill, scene.rects, {}, scene.transforms);
        cpu.push_back(double(benchsupport::threadCpuNs() - c0));
        g.renderer.endFrame();
        g.renderer.finish();
    }
    std::sort(cpu.begin(), cpu.end());
    const double med = cpu.empty() ? 0 : cpu[cpu.size() / 2];
    state.counters["submit_cpu_ms_med"] = med / 1e6;
    state.counters["submit_cpu_ns/quad"] = med / double(state.range(0));
}

BENCHMARK(BM_QuadSubmit)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene through the display list: a stage with one canvas sprite
// whose graphics are cleared and refilled every frame (beginShaderFill +
// drawQuads, which copy the shader's values), then the stage renderer.
struct StageScene {
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<stagekit::display::Sprite> canvas;
    std::shared_ptr<stagekit::display::GraphicsShader> shader;
    std::shared_ptr<stagekit::display::BitmapData> sheet;
    Scene scene;

    explicit StageScene(int n) : scene(n) {
        using namespace stagekit::display;
        stage = Stage::create(nullptr, kWidth, kHeight);
        stage->color = 0x000000;
        canvas = std::make_shared<Sprite>();
        stage->addChild(canvas);
        shader = EngineLikeShader::create();
        Sheet s;
        sheet = std::make_shared<BitmapData>(64, 64, true, 0);
        std::copy(s.pixels.begin(), s.pixels.end(), sheet->mutableData());
        shader->bitmap->input = sheet;
        shader->parameterAs<bool>("hasTransform")->value = std::vector<bool>{true};
        shader->parameterAs<bool>("hasColorTransform")->value = std::vector<bool>{false};
    }

    void step() {
        scene.step();
        auto& g = *canvas->get_graphics();
        g.clear();
        shader->parameterAs<double>("alpha")->value = scene.alphas;
        g.beginShaderFill(shader);
        g.drawQuads(scene.rects, nullptr, &scene.transforms);
    }
};

void BM_StageGl(benchmark::State& state) {
    gl();  // a current context
    StageScene s(static_cast<int>(state.range(0)));
    stagekit::render::GlStageRenderer renderer;
    const long faults = pageFaults();
    for (auto _ : state) {
        s.step();
        renderer.render(*s.stage, nullptr);
        renderer.gl()->finish();
    }
    reportFaults(state, faults);
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StageSoftware(benchmark::State& state) {
    StageScene s(static_cast<int>(state.range(0)));
    stagekit::display::SoftwareRenderer renderer;
    for (auto _ : state) {
        s.step();
        renderer.render(*s.stage, nullptr);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StageGl)->Apply(small);
BENCHMARK(BM_StageGl)->Apply(large);
BENCHMARK(BM_StageSoftware)->Apply(small);
BENCHMARK(BM_StageSoftware)->Apply(large);

// --- into a real window, swapped every frame -----------------------------------

// The stage scene on the window's stage: refill, stage renderer into the
// window's drawable, glFinish, swap.
void BM_StageWindow(benchmark::State& state) {
    auto& w = benchsupport::BenchWindow::get();
    StageScene s(static_cast<int>(state.range(0)));
    w.stage().addChild(s.canvas);
    for (auto _ : state) {
        s.step();
        w.renderStage();
        w.finish();
        w.swap();
    }
    w.stage().removeChild(s.canvas);
    w.pollEvents();
    state.counters["draw_calls"] = w.drawCalls();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The batch straight to the GL renderer of the window, as BM_GlFrame does
// off screen, then glFinish and swap.
void BM_GlWindow(benchmark::State& state) {
    auto& w = benchsupport::BenchWindow::get();
    native::gl::Renderer& r = *w.renderer().gl();
    Sheet sheet;
    Scene scene(static_cast<int>(state.range(0)));
    int drawCalls = 0;
    for (auto _ : state) {
        scene.step();
        const native::gl::ShaderFill fill =
            sceneFill(sheet, scene, testsupport::engineQuadVertex(), testsupport::engineQuadFragment());
        w.window().makeCurrent();
        r.beginFrame(kWidth, kHeight, 0xFF000000u);
        r.drawQuads(native::gl::DrawState{}, fill, scene.rects, {}, scene.transforms);
        r.endFrame();
        drawCalls = r.stats().drawCalls;
        r.finish();
        w.swap();
    }
    w.pollEvents();
    state.counters["draw_calls"] = drawCalls;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StageWindow)->Apply(small);
BENCHMARK(BM_StageWindow)->Apply(large);
BENCHMARK(BM_GlWindow)->Apply(small);
BENCHMARK(BM_GlWindow)->Apply(large);

}  // namespace

BENCHMARK_MAIN();
