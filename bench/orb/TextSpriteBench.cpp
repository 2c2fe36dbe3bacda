// Text sprites as the menus and score lines use them, at the default font's
// size 8 and at 50: setting the text that is already shown (no rebuild), a
// new text of the same size (a rebuild into the same bitmap), a new text of
// another size (a new cached graphic), the same with an outline (eight more
// copies of the text) and several setters followed by one size read.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbText.h"
#include "runtime/Type.h"
#include "stagekit/text/Font.h"

namespace {

using orb::text::OrbText;
using orb::text::OrbTextBorderStyle;

void setUp() {
    static const bool once = [] {
        orb::OrbG::renderTile = true;
        orb::OrbG::renderBlit = false;
        stagekit::text::Font::registerFont(
            *runtime::Type::byName("__ASSET__STAGEKIT__orb_fonts_nokiafc22_ttf"));
        return true;
    }();
    (void)once;
}

std::shared_ptr<OrbText> score(int size, double fieldWidth,
                               OrbTextBorderStyle style = OrbTextBorderStyle::NONE) {
    setUp();
    auto t = OrbText::make(0.0, 0.0, fieldWidth, std::string("Score 000000"), size);
    t->setFormat(std::nullopt, size, -1, std::nullopt, style, static_cast<int>(0xFF000000u));
    t->get_width();
    return t;
}

void BM_TextSameText(benchmark::State& state) {
    auto t = score(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        t->set_text("Score 000000");
        benchmark::DoNotOptimize(t->get_width());
    }
}
BENCHMARK(BM_TextSameText)->Arg(8)->Arg(50);

void BM_TextNewTextSameSize(benchmark::State& state) {
    // A fixed field keeps the bitmap's size.
    auto t = score(static_cast<int>(state.range(0)), 40.0 * state.range(0));
    int n = 0;
    for (auto _ : state) {
        t->set_text("Score " + std::to_string(100000 + (n++ % 900000)));
        benchmark::DoNotOptimize(t->get_width());
    }
}
BENCHMARK(BM_TextNewTextSameSize)->Arg(8)->Arg(50);

void BM_TextNewTextNewSize(benchmark::State& state) {
    auto t = score(static_cast<int>(state.range(0)), 0);
    bool longer = false;
    for (auto _ : state) {
        t->set_text((longer = !longer) ? "Score 000000 and more" : "Score 000000");
        benchmark::DoNotOptimize(t->get_width());
    }
}
BENCHMARK(BM_TextNewTextNewSize)->Arg(8)->Arg(50);

void BM_TextOutlineNewText(benchmark::State& state) {
    auto t = score(static_cast<int>(state.range(0)), 40.0 * state.range(0), OrbTextBorderStyle::OUTLINE);
    int n = 0;
    for (auto _ : state) {
        t->set_text("Score " + std::to_string(100000 + (n++ % 900000)));
        benchmark::DoNotOptimize(t->get_width());
    }
}
BENCHMARK(BM_TextOutlineNewText)->Arg(8)->Arg(50);

void BM_TextFiveSettersOneRebuild(benchmark::State& state) {
    auto t = score(8, 320);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        t->set_text(flip ? "Score 111111" : "Score 222222");
        t->set_color(flip ? 0xFF0000 : 0x00FF00);
        t->set_alignment(flip ? "center" : "left");
        t->set_borderColor(flip ? 0xFF000000 : 0xFF000001);
        t->set_size(8);
        benchmark::DoNotOptimize(t->get_width());
    }
}
BENCHMARK(BM_TextFiveSettersOneRebuild);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
