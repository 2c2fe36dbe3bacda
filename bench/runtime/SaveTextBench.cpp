// Writing and reading the data text of save files: the engine's preferences
// record, and a record of n entries (names, numbers, texts and small arrays).
#include <benchmark/benchmark.h>

#include "runtime/Serializer.h"
#include "runtime/Unserializer.h"

namespace {

using runtime::Dynamic;

Dynamic prefs() { return Dynamic::record({{"volume", 0.3}, {"mute", false}}); }

Dynamic large(int n) {
    Dynamic r = Dynamic::record();
    for (int i = 0; i < n; ++i) {
        r.asRecord().set("entry" + std::to_string(i),
                         Dynamic::record({{"score", i * 10},
                                          {"time", i * 0.25},
                                          {"name", "Velora ~ " + std::to_string(i % 10)},
                                          {"path", Dynamic::array({1, Dynamic(), Dynamic(), 4})}}));
    }
    return r;
}

void WritePrefs(benchmark::State& state) {
    Dynamic v = prefs();
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Serializer::run(v));
}
BENCHMARK(WritePrefs);

void ReadPrefs(benchmark::State& state) {
    const std::string text = runtime::Serializer::run(prefs());
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Unserializer::run(text));
}
BENCHMARK(ReadPrefs);

void WriteLarge(benchmark::State& state) {
    Dynamic v = large(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string t = runtime::Serializer::run(v);
        bytes = t.size();
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(WriteLarge)->Arg(100)->Arg(1000);

void ReadLarge(benchmark::State& state) {
    const std::string text = runtime::Serializer::run(large(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Unserializer::run(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadLarge)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
