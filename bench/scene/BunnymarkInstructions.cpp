// The bunnymark's unrendered scene for callgrind: N bunnies (10,000 unless
// --sprites=N says otherwise) in the engine's update, draw and batch, with no
// GL and no window, so the instructions and simulated cache misses it is
// charged are the same on every machine. tools/bench-instructions.sh (make
// bench-instructions) runs it under callgrind with instrumentation off at
// the start and turns the counts into figures per sprite.
//
// The scene runs --warm-up frames (10) uninstrumented, then turns callgrind's
// instrumentation on and runs two frames more, so the simulated caches hold
// what a steady frame leaves in them, and then --frames measured frames (4).
// In a measured frame each part starts with the counts zeroed and ends with
// a dump named after it ("update", "draw", "batch"); what the frame does
// between the parts is not counted. Run without callgrind the requests do
// nothing. The program prints "sprites=N frames=N allocations=N", the last
// the heap allocations of the measured frames' parts.
#include <valgrind/callgrind.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orb/OrbG.h"
#include "runtime/Heap.h"
#include "scene/BunnyScene.h"
#include "scene/EngineFrame.h"
#include "support/CountingAllocator.h"

namespace {

std::uint64_t partStart = 0, partAllocations = 0;

void onMark(benchscene::Mark m) {
    using benchscene::Mark;
    switch (m) {
        case Mark::UpdateStart:
        case Mark::DrawStart:
            partStart = benchsupport::allocationsHere();
            CALLGRIND_ZERO_STATS;
            break;
        case Mark::UpdateEnd:
            CALLGRIND_DUMP_STATS_AT("update");
            partAllocations += benchsupport::allocationsHere() - partStart;
            break;
        case Mark::DrawEnd:
            CALLGRIND_DUMP_STATS_AT("draw");
            // The batch begins where the draw ends.
            CALLGRIND_ZERO_STATS;
            break;
        case Mark::BatchEnd:
            CALLGRIND_DUMP_STATS_AT("batch");
            partAllocations += benchsupport::allocationsHere() - partStart;
            break;
    }
}

int option(int argc, char** argv, const char* name, int fallback) {
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0 && argv[i][n] == '=') return std::atoi(argv[i] + n + 1);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int sprites = option(argc, argv, "--sprites", 10000);
    const int warmUp = option(argc, argv, "--warm-up", 10);
    const int frames = option(argc, argv, "--frames", 4);
    if (sprites <= 0 || warmUp < 0 || frames <= 0) {
        std::fprintf(stderr, "usage: %s [--sprites=N] [--warm-up=N] [--frames=N]\n", argv[0]);
        return 2;
    }
    // The bunnymark's heap settings, without its restart for huge pages
    // (callgrind would not follow it).
    runtime::Heap::tuneForFrames();
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();

    auto& engine = benchscene::EngineRunner::offscreen(benchscene::kScreenWidth, benchscene::kScreenHeight);
    auto scene = benchscene::BunnyState::make();
    scene->count = sprites;
    engine.show(scene);
    for (int i = 0; i < warmUp; ++i) engine.enterFrame();

    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < 2; ++i) engine.enterFrame();
    benchscene::setMarks(&onMark);
    for (int i = 0; i < frames; ++i) engine.enterFrame();
    benchscene::setMarks(nullptr);
    CALLGRIND_STOP_INSTRUMENTATION;

    std::printf("sprites=%d frames=%d allocations=%llu\n", sprites, frames,
                static_cast<unsigned long long>(partAllocations));
    return 0;
}
