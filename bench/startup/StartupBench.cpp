// Start-up of the game: from starting the velora program to its first frame
// on the screen, with every asset registered as the program registers them.
// Each iteration starts velora with the first-frame probe preloaded; the
// probe notes the monotonic clock and the process's resident memory at the
// first swap and ends the process. Needs an X display (tools/run-bench.sh
// starts a private Xvfb).
#include <benchmark/benchmark.h>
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
#include <string>
#include <thread>
#include <vector>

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
    double seconds = 0;
    long peakKb = 0, rssKb = 0;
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
    env.push_back(std::string("LD_PRELOAD=") + ORB_FIRST_FRAME_PROBE);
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
    long long at = 0;
    std::ifstream in(reportFile);
    if (!(in >> at >> out.peakKb >> out.rssKb) || at < start) {
        out.error = "velora ended without showing a frame (exit status " + std::to_string(status) + ")";
        return out;
    }
    out.ok = true;
    out.seconds = double(at - start) / 1e9;
    return out;
}

void BM_VeloraFirstFrame(benchmark::State& state) {
    const std::string reportFile =
        (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) +
        "/orb-first-frame-" + std::to_string(getpid());
    long peak = 0, rss = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const Launch l = launchOnce(reportFile);
        if (!l.ok) {
            state.SkipWithError(l.error.c_str());
            break;
        }
        state.SetIterationTime(l.seconds);
        times.push_back(l.seconds * 1000);
        peak = l.peakKb;
        rss = l.rssKb;
    }
    std::remove(reportFile.c_str());
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2];
    }
    state.counters["vm_hwm_mb"] = double(peak) / 1024;
    state.counters["vm_rss_mb"] = double(rss) / 1024;
}
BENCHMARK(BM_VeloraFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
