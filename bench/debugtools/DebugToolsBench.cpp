// The debugger's completion list and "Tools" window at work:
// - a keystroke that changes the filter over 2000 candidates (filter, rank
//   and sort, then relabel the ten rows and place the scroll bar's handle);
// - a Down key through the stage's dispatch, which relabels the rows;
// - the window's step after a frame on the blitting renderer with 200
//   selected sprites on screen: each outlined on the shared surface, which
//   is then drawn into the 640 x 360 camera buffer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/RunBenchmarks.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/completion/CompletionList.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSignal0.h"
#include "stagekit/display/Stage.h"

namespace {

using orb::system::debug::completion::CompletionList;
using stagekit::display::Stage;

// Identifier-like candidates: field and method names with prefixes.
CompletionList::Items candidates(int count) {
    static const char* stems[] = {"color",   "collide", "scroll", "velocity",
                                  "visible", "alpha",   "angle",  "offset"};
    static const char* prefixes[] = {"", "_", "get_", "set_", "__"};
    CompletionList::Items out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::string(prefixes[i % 5]) + stems[(i / 5) % 8] + std::to_string(i));
    return out;
}

void BM_CompletionFilterKeystroke(benchmark::State& state) {
    auto stage = Stage::create(nullptr, 1920, 1080);
    auto list = CompletionList::make(10);
    list->originalItems = candidates(static_cast<int>(state.range(0)));
    list->set_visible(true);
    const std::string filters[] = {"co", "col"};
    int i = 0;
    for (auto _ : state) {
        list->set_filter(filters[i++ & 1]);
        benchmark::DoNotOptimize(list->items.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CompletionFilterKeystroke)->Arg(2000);

void BM_CompletionDownKey(benchmark::State& state) {
    auto stage = Stage::create(nullptr, 1920, 1080);
    auto list = CompletionList::make(10);
    list->originalItems = candidates(2000);
    list->set_filter(std::string(""));
    list->set_visible(true);
    for (auto _ : state) {
        if (list->selectedIndex == static_cast<int>(list->items.size()) - 1) list->setItems(list->items);
        stage->dispatchKey(true, 40);
        benchmark::DoNotOptimize(list->selectedIndex);
    }
}
BENCHMARK(BM_CompletionDownKey);

void BM_InteractionOutlineAfterFrame(benchmark::State& state) {
    auto stage = Stage::create(nullptr, 640, 360);
    stage->setContextType("cairo");  // the engine blits
    auto game = orb::OrbGame::make(640, 360, nullptr, 60, 60, true);
    stage->addChild(game);
    auto debugger = orb::system::debug::OrbDebugger::make();
    stage->addChild(debugger);
    orb::system::debug::Tooltip::_container = debugger;
    auto window = orb::system::debug::interaction::Interaction::make(debugger);
    debugger->addChild(window);
    orb::OrbG::debugger->visible = true;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto s = orb::OrbSprite::make(10 + (i * 37) % 600, 10 + (i * 23) % 320);
        s->makeGraphic(16, 16, 0xFFFFFFFF);
        window->selectedItems->add(s);
    }
    for (auto _ : state) orb::OrbG::signals->postDraw->dispatch();
    state.SetItemsProcessed(state.iterations() * count);
    window->destroy();
    orb::system::debug::Tooltip::_container = nullptr;
}
BENCHMARK(BM_InteractionOutlineAfterFrame)->Arg(200);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
