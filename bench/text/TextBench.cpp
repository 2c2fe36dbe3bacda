// Text field costs: a label's layout after its text changed (a score that
// counts up), wrapping a paragraph, and drawing a label into pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stagekit/display/Painter.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormat.h"

namespace {

using namespace stagekit::text;

// The font is registered once per process by the static initialiser. If the file cannot be read,
// nothing is registered and the benchmarks still run.
std::shared_ptr<TextField> label(double size) {
    static bool registered = [] {
        if (auto f = hostkit::text::Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
            auto s = Font::create();
            s->fromHostkitFont(*f);
            Font::registerFont(s);
        }
        return true;
    }();
    (void)registered;
    auto tf = TextField::create();
    tf->set_embedFonts(true);
    tf->set_defaultTextFormat(TextFormat::create("DejaVu Sans", size, 0xFFFFFF));
    tf->set_autoSize(TextFieldAutoSize::LEFT);
    return tf;
}

void BM_ScoreLabelRelayout(benchmark::State& state) {
    auto tf = label(50);
    int score = 0;
    for (auto _ : state) {
        // The text changes on every iteration, so each set_text has new content to lay out.
        tf->set_text("Score: " + std::to_string(score++));
        // Reading the width keeps the layout result in use.
        benchmark::DoNotOptimize(tf->get_width());
    }
}
BENCHMARK(BM_ScoreLabelRelayout);

void BM_WrapParagraph(benchmark::State& state) {
    auto tf = label(16);
    // Autosize is turned off so the fixed 300-pixel width stays and lines wrap at it.
    tf->set_autoSize(TextFieldAutoSize::NONE);
    tf->set_wordWrap(true);
    tf->set_width(300);
    std::string text;
    // Forty words, plus a counter on each iteration so the text is never the same twice in a row.
    for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
    int n = 0;
    for (auto _ : state) {
        tf->set_text(text + std::to_string(n++));
        benchmark::DoNotOptimize(tf->get_numLines());
    }
}
BENCHMARK(BM_WrapParagraph);

void BM_DrawLabel(benchmark::State& state) {
    auto tf = label(50);
    tf->set_text("Recent High Scores");
    // One pixel is added to each side to cover the fraction that the int cast drops.
    const int w = static_cast<int>(tf->get_width()) + 1, h = static_cast<int>(tf->get_height()) + 1;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    stagekit::display::Painter painter(pixels.data(), w, h);
    for (auto _ : state) {
        // Each draw starts from a cleared buffer, so every iteration paints the same pixels.
        std::fill(pixels.begin(), pixels.end(), 0u);
        tf->drawTo(painter);
        painter.flush();
    }
}
BENCHMARK(BM_DrawLabel);

}  // namespace

BENCHMARK_MAIN();
