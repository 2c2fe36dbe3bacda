// How the program ends, on the test display with a real GL window: an error
// that leaves the main loop goes through the fatal-error path with its text,
// after the window and what draws into it are gone in order; SIGINT and
// SIGTERM end the real program through the same teardown as a closed window,
// with 128 + the signal's number. Each case runs in a child process, because
// the program's end ends the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/ApplicationMain.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/system/System.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "tests/support/ScratchDir.h"

extern char** environ;

namespace {

using hostkit::system::System;
namespace fs = std::filesystem;

// The game's whole start over the source tree's manifest, with a frame hook
// that throws in frame `frame`. The error box is kept off the test display
// (its text goes to standard error), as it is on a machine without one.
void gameThatThrowsIn(int frame) {
    const char* argv[] = {"velora", nullptr};
    System::run(1, argv, [frame] {
        hostkit::app::FrameHooks::add([frame] {
            static int frames = 0;
            if (++frames < frame) return;
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            throw runtime::Exception("fault in frame " + std::to_string(frame));
        });
        game::ApplicationMain::create(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
    });
    std::exit(0);  // not reached: the error ends the program
}

TEST(ExitPathDeathTest, AnErrorLeavingTheMainLoopEndsThroughTheFatalErrorPath) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Early (the loading screen drawing) and late (the game's first screen).
    for (int frame : {3, 90}) {
        SCOPED_TRACE(frame);
        EXPECT_EXIT(gameThatThrowsIn(frame), ::testing::ExitedWithCode(255),
                    "Error: fault in frame " + std::to_string(frame));
    }
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The frame at which the probe marks the run: well past the loading screen,
// in the game's first state (the title menu over the play field).
constexpr int kPlayFrame = 60;

struct Ending {
    bool played = false;  // the probe's frame came before the signal
    int status = -1;      // the wait status; -1 when it did not end in time
    std::string err;      // its standard error
};

// The real program, started in the source tree with its standard error in
// `dir`, and the frame probe preloaded. Once the probe has marked frame
// kPlayFrame, the program gets `signal`; then its wait status. The two
// limits are only against a hang: 60 s to reach the frame, 30 s to end.
Ending runVeloraThenSignal(const fs::path& dir, int signal) {
    const fs::path log = dir / "stderr.txt", mark = dir / "played";
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        const std::string v(*e);
        if (v.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = v + ":";
        else if (v.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(v);
    }
    // In a sanitizer build the probe comes before the sanitizer's runtime.
    env.push_back(asan + "verify_asan_link_order=0");
    env.push_back(std::string("LD_PRELOAD=") + ORB_FRAME_PROBE);
    env.push_back("ORB_PROBE_FRAME=" + std::to_string(kPlayFrame));
    env.push_back("ORB_PROBE_MARK=" + mark.string());
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    Ending out;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(ORB_SOURCE_DIR) != 0) ::_exit(120);
        if (!std::freopen(log.c_str(), "w", stderr)) ::_exit(121);
        char* argv[] = {const_cast<char*>(VELORA_PROGRAM), nullptr};
        ::execve(VELORA_PROGRAM, argv, envp.data());
        ::_exit(122);
    }
    // Waits until the program ends (true) or, first, `stop` holds or the
    // time is up (false).
    auto ended = [&](std::chrono::seconds limit, auto stop) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline && !stop()) {
            if (::waitpid(pid, &out.status, WNOHANG) == pid) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };
    if (ended(std::chrono::seconds(60), [&] { return fs::exists(mark); })) {
        out.err = readAll(log);  // it ended before its frame of play
        return out;
    }
    out.played = fs::exists(mark);
    if (!out.played || (::kill(pid, signal), !ended(std::chrono::seconds(30), [] { return false; }))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        out.status = -1;
    }
    out.err = readAll(log);
    return out;
}

TEST(ExitPath, ATerminationSignalEndsTheRunningGameCleanlyWith128PlusItsNumber) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const fs::path dir = orbtest::scratchDir("velora-exit-" + std::to_string(signal));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const Ending end = runVeloraThenSignal(dir, signal);
        fs::remove_all(dir);
        ASSERT_TRUE(end.played) << "the game ended, or did not show frame " << kPlayFrame << " within 60 s\n"
                                << end.err;
        ASSERT_NE(end.status, -1) << "still running 30 s after the signal\n" << end.err;
        ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status) << "\n" << end.err;
        EXPECT_EQ(WEXITSTATUS(end.status), 128 + signal) << end.err;
        for (const char* fault : {"Sanitizer", "runtime error", "Error:"})
            EXPECT_EQ(end.err.find(fault), std::string::npos) << end.err;
    }
}

}  // namespace
