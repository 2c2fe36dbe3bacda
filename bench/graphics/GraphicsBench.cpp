#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/RunBenchmarks.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/utils/Assets.h"

namespace {

using orb::OrbG;
using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbImageFrame;
using orb::graphics::frames::OrbTileFrames;
using orb::math::OrbPoint;

const char* kSheet = "assets/images/velora.png";

// A library with the game's player sheet, read from the source tree.
struct SheetLibrary {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "orb-graphics-bench";
    SheetLibrary() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "default.json") << R"({"assets": [{"id": ")" << kSheet << R"(", "path": ")"
                                            << ORB_SOURCE_DIR << "/" << kSheet << R"(", "type": "IMAGE"}]})";
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
    }
    ~SheetLibrary() {
        OrbG::bitmap->reset();
        hostkit::utils::Assets::unloadLibrary("default");
        std::filesystem::remove_all(dir);
    }
};

// The player sheet (519 × 12,824) from its PNG file into the cache, cut into
// its 28 frames of 519 × 458; the cache is emptied between rounds.
void BM_LoadAndCutPlayerSheet(benchmark::State& state) {
    SheetLibrary library;
    for (auto _ : state) {
        auto g = OrbGraphic::fromAssetKey(kSheet);
        auto tiles = OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458));
        benchmark::DoNotOptimize(tiles->frames.size());
        state.PauseTiming();
        OrbG::bitmap->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndCutPlayerSheet)->Unit(benchmark::kMillisecond);

// Cutting alone: the loaded sheet's graphic cut into 28 frames again (its
// registered cuts are forgotten between rounds).
void BM_CutPlayerSheet(benchmark::State& state) {
    SheetLibrary library;
    auto g = OrbGraphic::fromAssetKey(kSheet);
    for (auto _ : state) {
        auto tiles = OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458));
        benchmark::DoNotOptimize(tiles->frames.size());
        state.PauseTiming();
        tiles->destroy();
        g->frameCollections->clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutPlayerSheet)->Unit(benchmark::kMicrosecond);

// A new graphic over a small bitmap, not cached (its own shader included).
void BM_MakeGraphic(benchmark::State& state) {
    auto b = std::make_shared<stagekit::display::BitmapData>(16, 16);
    for (auto _ : state) benchmark::DoNotOptimize(OrbGraphic::createGraphic(b, std::nullopt, false, false));
}
BENCHMARK(BM_MakeGraphic);

// A cache of n graphics under "pixels", "pixels1" ... "pixels<n-1>".
void fillCache(int n) {
    OrbG::bitmap->reset();
    OrbG::bitmap->_lastUniqueKeyIndex = 0;
    auto b = std::make_shared<stagekit::display::BitmapData>(1, 1);
    for (int i = 0; i < n; ++i) OrbGraphic::createGraphic(b, OrbG::bitmap->getUniqueKey());
}

// getUniqueKey of a taken base: the first free number after the counter.
void BM_GetUniqueKey(benchmark::State& state) {
    fillCache(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(OrbG::bitmap->getUniqueKey("pixels"));
    OrbG::bitmap->reset();
}
BENCHMARK(BM_GetUniqueKey)->Arg(10)->Arg(1000);

// A lookup by key of a cached graphic.
void BM_CacheGet(benchmark::State& state) {
    fillCache(static_cast<int>(state.range(0)));
    const std::string key = "pixels" + std::to_string(state.range(0) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(OrbG::bitmap->get(key));
    OrbG::bitmap->reset();
}
BENCHMARK(BM_CacheGet)->Arg(10)->Arg(1000);

// What a sprite's makeGraphic pays for a rectangle already cached: the key
// text and one lookup.
void BM_FromRectangleHit(benchmark::State& state) {
    fillCache(static_cast<int>(state.range(0)));
    OrbGraphic::fromRectangle(16, 16, -1);
    for (auto _ : state) benchmark::DoNotOptimize(OrbGraphic::fromRectangle(16, 16, -1));
    OrbG::bitmap->reset();
}
BENCHMARK(BM_FromRectangleHit)->Arg(10)->Arg(1000);

// An asset key already cached (a sprite's loadGraphic of the same image).
void BM_AddAssetKeyHit(benchmark::State& state) {
    SheetLibrary library;
    OrbG::bitmap->add(kSheet);
    for (auto _ : state) benchmark::DoNotOptimize(OrbG::bitmap->add(kSheet));
}
BENCHMARK(BM_AddAssetKeyHit);

// A bitmap's own graphic found again: a walk over the whole cache (its key
// comes last in key order).
void BM_FindKeyForBitmap(benchmark::State& state) {
    fillCache(static_cast<int>(state.range(0)));
    auto b = std::make_shared<stagekit::display::BitmapData>(1, 1);
    OrbGraphic::fromBitmapData(b, false, "~last");
    for (auto _ : state) benchmark::DoNotOptimize(OrbGraphic::fromBitmapData(b));
    OrbG::bitmap->reset();
}
BENCHMARK(BM_FindKeyForBitmap)->Arg(10)->Arg(1000);

// The shared cut of an already cut graphic found again (every sprite that
// loads the sheet asks for it).
void BM_TileFramesHit(benchmark::State& state) {
    auto g = OrbGraphic::createGraphic(std::make_shared<stagekit::display::BitmapData>(519, 12824), "sheet");
    OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458));
    for (auto _ : state) {
        benchmark::DoNotOptimize(OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458)));
    }
    OrbG::bitmap->reset();
}
BENCHMARK(BM_TileFramesHit);

void BM_ImageFrameHit(benchmark::State& state) {
    auto g = OrbGraphic::createGraphic(std::make_shared<stagekit::display::BitmapData>(64, 64), "image");
    g->get_imageFrame();
    for (auto _ : state) benchmark::DoNotOptimize(OrbImageFrame::fromGraphic(g));
    OrbG::bitmap->reset();
}
BENCHMARK(BM_ImageFrameHit);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
