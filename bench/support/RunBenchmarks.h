#pragma once
// What BENCHMARK_MAIN's main does, for a benchmark program whose main has
// something to do first (the engine's programs start its hub).
#include <benchmark/benchmark.h>

namespace benchsupport {

inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
