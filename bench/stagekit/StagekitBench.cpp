/*
 * Microbenchmarks of the stage's software paths: one software-rendered frame of N textured quads,
 * an alpha-merging copyPixels, a rotated nearest-neighbour draw, and an ENTER_FRAME frame with
 * 1000 listening sprites. Each does its setup before the timed loop and passes a result to
 * DoNotOptimize so the work is kept.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/GraphicsShader.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"

using namespace stagekit::display;
using stagekit::events::Event;
using stagekit::geom::Matrix;
using stagekit::geom::Point;

namespace {

// One software frame of an 854 × 480 stage whose canvas holds N quads of a
// 16 × 16 frame, as a camera batch draws them.
void SoftwareFrameOfQuads(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto stage = Stage::create(nullptr, 854, 480);
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);
    auto canvas = std::make_shared<Sprite>();
    stage->addChild(canvas);
    auto sheet = std::make_shared<BitmapData>(64, 64, true, 0xFF40A0FF);
    auto shader = GraphicsShader::create();
    shader->bitmap->input = sheet;
    std::vector<double> rects, transforms;
    for (int i = 0; i < n; ++i) {
        // Picks one of the sheet's four 16-wide columns: x 0, 16, 32 or 48.
        rects.insert(rects.end(), {double(i % 4) * 16, 0, 16, 16});
        // The moduli keep each 16 × 16 quad on the stage: the largest x is 837, so the right edge
        // reaches 853 of 854, and the largest y is 463, reaching 479 of 480.
        transforms.insert(transforms.end(), {1, 0, 0, 1, double((i * 37) % 838), double((i * 53) % 464)});
    }
    for (auto _ : state) {
        // Every iteration clears and rebuilds the fill, so building the commands is timed along
        // with the rendering.
        auto* g = canvas->get_graphics().get();
        g->clear();
        g->beginShaderFill(shader);
        g->drawQuads(rects, nullptr, &transforms);
        stage->frame();
        benchmark::DoNotOptimize(renderer->pixel(0, 0));
    }
    // Items are quads, so the rate reads as quads per second.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(SoftwareFrameOfQuads)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void CopyPixelsMerge(benchmark::State& state) {
    // A half-alpha source merged onto an opaque destination at 100,100; 100 + 256 stays inside
    // 512.
    BitmapData src(256, 256, true, 0x80FF0000);
    BitmapData dst(512, 512, true, 0xFF0000FF);
    for (auto _ : state) {
        dst.copyPixels(src, src.get_rect(), Point(100, 100), nullptr, nullptr, true);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(CopyPixelsMerge);

void DrawRotatedNearest(benchmark::State& state) {
    BitmapData src(128, 128, true, 0xFF00FF00);
    BitmapData dst(256, 256, true, 0);
    Matrix m;
    // Moving by -64, turning a quarter turn and moving by 128 rotates the source about its centre
    // and puts that centre at the destination's centre.
    m.translate(-64, -64);
    m.rotate(M_PI / 2);
    m.translate(128, 128);
    for (auto _ : state) {
        dst.draw(src, m);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(DrawRotatedNearest);

void EnterFrameBroadcast(benchmark::State& state) {
    auto stage = Stage::create(nullptr, 10, 10);
    // The vector keeps the sprites and their listeners alive through the loop; the lambda holds
    // calls by reference.
    std::vector<std::shared_ptr<Sprite>> sprites;
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        auto s = std::make_shared<Sprite>();
        s->addEventListener(Event::ENTER_FRAME,
                            stagekit::events::EventDispatcher::Listener([&](Event&) { ++calls; }));
        sprites.push_back(s);
    }
    for (auto _ : state) stage->frame();
    benchmark::DoNotOptimize(calls);
    // Counted as 1000 items per frame, one per registered sprite.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(EnterFrameBroadcast);

}  // namespace

BENCHMARK_MAIN();
