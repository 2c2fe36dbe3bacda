#pragma once
// A game step measured in its steady state: it runs `warmUp` times, then
// once per benchmark iteration. The calling thread's heap allocations per
// step go into the counter "allocs_per_step"; `size()` (the member count of
// the pool or group the step fills) is reported at the end under
// `sizeName`, and how much it grew after the warm-up under `growthName`.
// Needs the bench_alloc object library.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "support/CountingAllocator.h"

namespace benchsupport {

template <class Step, class Size>
void measureSteadySteps(benchmark::State& state, int warmUp, Step&& step, Size&& size, const char* sizeName,
                        const char* growthName) {
    for (int i = 0; i < warmUp; ++i) step();
    const auto settled = size();
    const std::uint64_t before = allocationsHere();
    std::int64_t steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    state.counters["allocs_per_step"] = double(allocationsHere() - before) / double(steps);
    state.counters[sizeName] = double(size());
    state.counters[growthName] = double(size() - settled);
}

}  // namespace benchsupport
