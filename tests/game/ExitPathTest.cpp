// How the program ends, on the test display with a real GL window: an error
// that leaves the main loop goes through the fatal-error path with its text,
// after the window and what draws into it are gone in order; SIGTERM ends the
// real program normally. Each case runs in a child process, because the
// program's end ends the process.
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

#include "game/ApplicationMain.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/system/System.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"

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

// The real program, started in the source tree with its standard error in
// `log`, for `seconds`; then SIGTERM, and its wait status (-1 when it did not
// end within 30 s of the signal).
int runVeloraThenTerminate(const fs::path& log, int seconds) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(ORB_SOURCE_DIR) != 0) ::_exit(120);
        if (!std::freopen(log.c_str(), "w", stderr)) ::_exit(121);
        ::execl(VELORA_PROGRAM, VELORA_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(122);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGTERM);
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

TEST(ExitPath, SigtermEndsTheRunningGameNormally) {
    const fs::path log = fs::temp_directory_path() / ("velora-exit-" + std::to_string(::getpid()) + ".log");
    // Long enough to load and show the title screen for a while.
    int status = runVeloraThenTerminate(log, 6);
    const std::string err = readAll(log);
    fs::remove(log);
    ASSERT_NE(status, -1) << "still running 30 s after SIGTERM\n" << err;
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << err;
    EXPECT_EQ(WEXITSTATUS(status), 0) << err;
    for (const char* fault : {"Sanitizer", "runtime error", "Error:"})
        EXPECT_EQ(err.find(fault), std::string::npos) << err;
}

}  // namespace
