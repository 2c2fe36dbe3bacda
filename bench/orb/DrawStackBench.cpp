// The camera's draw stack per frame under the tile method: N draws of one
// graphic (one batch) and N draws alternating between two graphics (N
// batches), each frame cleared, filled and rendered into the canvas's
// command list. Reports heap allocations per frame: of the whole frame, and
// of the engine's part alone (the draws into the stack).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbRect.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/geom/ColorTransform.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Not inlined: inlined into this file's callers, gcc matches the malloc() in
// one against the operator delete that frees it (or the free() against the
// operator new) and reports a mismatched pair.
[[gnu::noinline]] void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using orb::OrbCamera;
using orb::OrbG;

struct Scene {
    Scene() {
        OrbG::renderTile = true;
        OrbG::renderBlit = false;
        OrbG::width = 1920;
        OrbG::height = 1080;
        camera = OrbCamera::make();
        for (int i = 0; i < 2; ++i) {
            graphics[i] = orb::graphics::OrbGraphic::createGraphic(
                std::make_shared<stagekit::display::BitmapData>(32, 32, true, 0xFFFF0000u), std::nullopt,
                false, false);
            frames[i] = orb::graphics::frames::OrbFrame::make(graphics[i]);
            frames[i]->set_frame(orb::math::OrbRect::get(0, 0, 32, 32));
        }
    }
    ~Scene() { camera->destroy(); }

    // One frame: the lock pass, the draws, the render pass (unless render is off).
    void frame(int n, bool alternate, const stagekit::geom::ColorTransform* transform,
               long long& engineAllocs, bool render) {
        camera->clearDrawStack();
        camera->canvas()->get_graphics()->clear();
        const long long before = allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < n; ++i) {
            matrix.setTo(1, 0, 0, 1, (i * 37) % 1900, (i * 53) % 1060);
            camera->drawPixels(frames[alternate ? i & 1 : 0], nullptr,
                               {.matrix = matrix, .transform = transform});
        }
        engineAllocs += allocations.load(std::memory_order_relaxed) - before;
        if (render) camera->render();
    }

    std::shared_ptr<OrbCamera> camera;
    std::shared_ptr<orb::graphics::OrbGraphic> graphics[2];
    std::shared_ptr<orb::graphics::frames::OrbFrame> frames[2];
    orb::math::OrbMatrix matrix;
};

void run(benchmark::State& state, bool alternate, bool colored, bool render = true) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    const stagekit::geom::ColorTransform tint(0.5, 1, 1, 0.8);
    const auto* transform = colored ? &tint : nullptr;
    long long engine = 0;
    // Warm-up frames fill the free list and the buffers' capacity.
    for (int i = 0; i < 3; ++i) scene.frame(n, alternate, transform, engine, render);
    engine = 0;
    const long long before = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        scene.frame(n, alternate, transform, engine, render);
        ++frames;
    }
    state.SetItemsProcessed(frames * n);
    state.counters["allocs/frame"] = double(allocations.load() - before) / double(frames);
    state.counters["engine allocs/frame"] = double(engine) / double(frames);
}

void BM_OneGraphicOneBatch(benchmark::State& s) { run(s, false, false); }
void BM_OneGraphicColoured(benchmark::State& s) { run(s, false, true); }
void BM_TwoGraphicsAlternating(benchmark::State& s) { run(s, true, false); }
// The engine's part alone: the draws into the stack, no render pass.
void BM_DrawsOnly(benchmark::State& s) { run(s, false, false, false); }
void BM_DrawsOnlyColoured(benchmark::State& s) { run(s, false, true, false); }

BENCHMARK(BM_OneGraphicOneBatch)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OneGraphicColoured)->Arg(1000);
BENCHMARK(BM_TwoGraphicsAlternating)->Arg(100)->Arg(1000);
BENCHMARK(BM_DrawsOnly)->Arg(1000);
BENCHMARK(BM_DrawsOnlyColoured)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
