// Start-up of the game: from starting the velora program to its first
// picture on the screen, with every asset registered as the program registers
// them. Each iteration starts velora with the first-frame probe preloaded;
// the probe notes the monotonic clock when the window is mapped (the return
// of the SDL call that maps it, which SDL makes only after the X server's
// MapNotify), at the first frame shown and at the first frame that shows a
// picture (not black: the loading screen), and the process's resident memory
// then, and ends the process. Reported, as medians over the iterations:
//   median_ms          start to the first picture (also the iteration time);
//   mapped_ms          start to the window mapped;
//   map_to_picture_ms  window mapped to the first picture;
//   map_to_frame_ms    window mapped to the first frame of any content;
//   frames_before      frames shown before the first picture.
// Needs an X display (tools/run-bench.sh starts a private Xvfb).
//
// The program does not decode its images before the first frame yet (the
// asset library is loaded by the preloader later), so the decoding of every
// game image, which a start with all assets loaded pays, is measured beside
// it: all 29 images, and the player's sheet alone.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hostkit/graphics/Image.h"
#include "tests/support/SourcePaths.h"

extern char** environ;

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Launch {
    bool ok = false;
    std::string error;
    // From the start to the first picture, to the window mapped and to the
    // first frame; a moment that did not happen is negative.
    double seconds = 0, mappedSeconds = -1, firstFrameSeconds = -1;
    long peakKb = 0, rssKb = 0;
    int framesBefore = 0;
};

// Starts velora once and waits (at most 30 s) for its first frame.
Launch launchOnce(const std::string& reportFile) {
    Launch out;
    std::remove(reportFile.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("LD_PRELOAD=", 0) != 0 && v.rfind("ORB_FIRST_FRAME_FILE=", 0) != 0) env.push_back(v);
    }
    env.push_back("LD_PRELOAD=" + orbtest::builtPath(ORB_FIRST_FRAME_PROBE));
    env.push_back("ORB_FIRST_FRAME_FILE=" + reportFile);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = ORB_VELORA;
    char* argv[] = {program.data(), nullptr};

    const long long start = monotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        out.error = "cannot start " + program;
        return out;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            out.error = "velora showed no frame within 30 s";
            return out;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    long long at = 0, mapped = 0, firstFrame = 0;
    std::ifstream in(reportFile);
    if (!(in >> at >> out.peakKb >> out.rssKb >> mapped >> firstFrame >> out.framesBefore) || at < start) {
        out.error = "velora ended without showing a picture (exit status " + std::to_string(status) + ")";
        return out;
    }
    out.ok = true;
    out.seconds = double(at - start) / 1e9;
    if (mapped >= start) out.mappedSeconds = double(mapped - start) / 1e9;
    if (firstFrame >= start) out.firstFrameSeconds = double(firstFrame - start) / 1e9;
    return out;
}

void BM_VeloraFirstFrame(benchmark::State& state) {
    const std::string reportFile =
        (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
        "/orb-first-frame-" + std::to_string(getpid());
    long peak = 0, rss = 0;
    std::vector<double> times, mapped, mapToPicture, mapToFrame, framesBefore;
    for (auto _ : state) {
        const Launch l = launchOnce(reportFile);
        if (!l.ok) {
            state.SkipWithError(l.error.c_str());
            break;
        }
        state.SetIterationTime(l.seconds);
        times.push_back(l.seconds * 1000);
        framesBefore.push_back(l.framesBefore);
        if (l.mappedSeconds >= 0) {
            mapped.push_back(l.mappedSeconds * 1000);
            mapToPicture.push_back((l.seconds - l.mappedSeconds) * 1000);
            if (l.firstFrameSeconds >= 0)
                mapToFrame.push_back((l.firstFrameSeconds - l.mappedSeconds) * 1000);
        }
        peak = l.peakKb;
        rss = l.rssKb;
    }
    std::remove(reportFile.c_str());
    auto median = [&](const char* name, std::vector<double>& values) {
        if (values.empty()) return;
        std::sort(values.begin(), values.end());
        state.counters[name] = values[values.size() / 2];
    };
    median("median_ms", times);
    median("mapped_ms", mapped);
    median("map_to_picture_ms", mapToPicture);
    median("map_to_frame_ms", mapToFrame);
    median("frames_before", framesBefore);
    state.counters["vm_hwm_mb"] = double(peak) / 1024;
    state.counters["vm_rss_mb"] = double(rss) / 1024;
}
BENCHMARK(BM_VeloraFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The game's image files, read into memory once.
const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& gameImages() {
    static auto* images = [] {
        auto* out = new std::vector<std::pair<std::string, std::vector<std::uint8_t>>>();
        const std::string dir = orbtest::sourcePath("assets/images/");
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
                std::ifstream in(dir + name, std::ios::binary);
                std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
                out->emplace_back(name, std::move(bytes));
            }
            closedir(d);
        }
        return out;
    }();
    return *images;
}

void decode(benchmark::State& state, bool sheetOnly) {
    std::size_t pixels = 0;
    int images = 0;
    for (auto _ : state) {
        pixels = 0;
        images = 0;
        for (const auto& [name, bytes] : gameImages()) {
            if (sheetOnly && name != "velora.png") continue;
            auto image = hostkit::graphics::Image::fromBytes(bytes);
            if (!image) {
                state.SkipWithError(("cannot decode " + name).c_str());
                return;
            }
            pixels += image->pixels().size();
            ++images;
            benchmark::DoNotOptimize(image->pixels().data());
        }
    }
    state.counters["images"] = images;
    state.counters["megapixels"] = double(pixels) / 1e6;
}
void BM_DecodeAllGameImages(benchmark::State& state) { decode(state, false); }
void BM_DecodePlayerSheet(benchmark::State& state) { decode(state, true); }
BENCHMARK(BM_DecodeAllGameImages)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DecodePlayerSheet)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
