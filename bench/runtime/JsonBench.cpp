// Reading JSON: one object of n members (a score list or a manifest grown
// large), and an array of n small objects (the score list's usual shape).
// The time per member should stay flat as n grows.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/Json.h"

namespace {

std::string object(int n) {
    std::string text = "{";
    for (int i = 0; i < n; ++i) text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

std::string array(int n) {
    std::string text = "[";
    for (int i = 0; i < n; ++i)
        text += (i ? ",{\"name\":\"n" : "{\"name\":\"n") + std::to_string(i) +
                "\",\"value\":" + std::to_string(i) + "}";
    return text + "]";
}

void ParseObject(benchmark::State& state) {
    const std::string text = object(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseObject)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void ParseArrayOfObjects(benchmark::State& state) {
    const std::string text = array(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(runtime::Json::parse(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParseArrayOfObjects)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
