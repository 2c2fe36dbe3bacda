// Writing and reading the data text of save files: the engine's preferences
// record, a record of n entries (names, numbers, texts and small arrays; at
// 100,000 its cost per entry shows whether finding a field grows with n), a
// sparse array, a hostile text of many short runs of nulls that the reader
// refuses, and texts at the reader's bound (Serializer::maxValues units).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "runtime/Exception.h"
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
BENCHMARK(WriteLarge)->Arg(100)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ReadLarge(benchmark::State& state) {
    const std::string text = runtime::Serializer::run(large(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Unserializer::run(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadLarge)->Arg(100)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An array of a million elements, one in a thousand set: its runs go beyond
// what the text before them allows, so the writer spells some nulls out.
Dynamic sparse() {
    runtime::DynArray a(1000000);
    for (std::size_t i = 0; i < a.size(); i += 1000) a[i] = Dynamic(static_cast<int>(i));
    return Dynamic(std::move(a));
}

void WriteSparse(benchmark::State& state) {
    Dynamic v = sparse();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string t = runtime::Serializer::run(v);
        bytes = t.size();
        benchmark::DoNotOptimize(t);
    }
    state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WriteSparse);

void ReadSparse(benchmark::State& state) {
    const std::string text = runtime::Serializer::run(sparse());
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Unserializer::run(text));
}
BENCHMARK(ReadSparse);

// 300,000 arrays of 4096 nulls, 2.1 MB: refused where the runs outgrow the
// text before them.
void ReadManyShortRuns(benchmark::State& state) {
    std::string text = "a";
    for (int i = 0; i < 300000; ++i) text += "au4096h";
    text += "h";
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(runtime::Unserializer::run(text));
            state.SkipWithError("read");
        } catch (const runtime::Exception&) {
        }
    }
}
BENCHMARK(ReadManyShortRuns);

// The heap the process holds now, in bytes (glibc's counts).
double heapInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// Reads a text at the reader's bound; heap_bytes is what the value read
// holds, the text itself not counted.
void readAtTheBound(benchmark::State& state, const std::string& text) {
    double held = 0;
    for (auto _ : state) {
        const double before = heapInUse();
        Dynamic v = runtime::Unserializer::run(text);
        held = heapInUse() - before;
        benchmark::DoNotOptimize(v);
    }
    state.counters["text_bytes"] = static_cast<double>(text.size());
    state.counters["heap_bytes"] = held;
}

// One text of 32 MiB: {t: text} costs the record, the name and the text's
// one unit and one for each 8 bytes.
void ReadBoundText(benchmark::State& state) {
    const std::size_t n = (runtime::Serializer::maxValues - 3) * 8;
    readAtTheBound(state, runtime::Serializer::run(Dynamic::record({{"t", std::string(n, 'a')}})));
}
BENCHMARK(ReadBoundText)->Unit(benchmark::kMillisecond);

// An array of four million empty arrays ("ah" each, 8 MB): the most heap a
// text at the bound can make the reader build.
void ReadBoundArrays(benchmark::State& state) {
    std::string text = "a";
    for (std::size_t i = 0; i + 1 < runtime::Serializer::maxValues; ++i) text += "ah";
    text += "h";
    readAtTheBound(state, text);
}
BENCHMARK(ReadBoundArrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
