// Reading the command line: n distinct settings (key=value, none of them the
// program's), as a script that passes many would, with their lines on
// standard error thrown away; and n whose keys all share one std::hash
// value, as someone could pass to slow the program down. The time per
// argument grows no more than with log n in either case.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "hostkit/system/System.h"
#include "runtime/Dynamic.h"
#include "tests/support/CollidingKeys.h"

namespace {

using runtime::Dynamic;

void readSettings(benchmark::State& state, const std::vector<std::string>& args) {
    const std::vector<std::string> settings = {"scoreHost", "itchHost", "caFile", "requestTimeout"};
    // The lines each argument gets are written, as the program writes them.
    if (!std::freopen("/dev/null", "w", stderr))
        state.SkipWithError("cannot send standard error to /dev/null");
    for (auto _ : state) {
        Dynamic rec = Dynamic::record({{"parameters", Dynamic::record()}, {"context", Dynamic::record()}});
        hostkit::system::System::__parseArguments(rec, args, settings);
        benchmark::DoNotOptimize(rec);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReadDistinctSettings(benchmark::State& state) {
    std::vector<std::string> args;
    for (int i = 0; i < state.range(0); ++i) {
        // Appended: gcc 12 reports a false overlap for "k" + ... + "=v" at -O3.
        std::string arg = std::to_string(i);
        arg.insert(0, 1, 'k');
        arg.append("=v");
        args.push_back(std::move(arg));
    }
    readSettings(state, args);
}
BENCHMARK(ReadDistinctSettings)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond);

void ReadCollidingSettings(benchmark::State& state) {
    std::vector<std::string> args = orbtest::collidingKeys(static_cast<std::size_t>(state.range(0)));
    for (std::string& arg : args) arg.append("=v");
    readSettings(state, args);
}
BENCHMARK(ReadCollidingSettings)->RangeMultiplier(4)->Range(5000, 80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
