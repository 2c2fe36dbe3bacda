#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/system/System.h"
#include "runtime/Exception.h"
#include "tests/support/InChild.h"
#include "tests/support/ScratchDir.h"

namespace {

using hostkit::app::Application;
using hostkit::system::System;

TEST(System, EntryPoints) {
    int calls = 0;
    System::__registerEntryPoint("VeloraRazizur", [&](const runtime::Dynamic& config) {
        EXPECT_TRUE(config.isNull());
        ++calls;
    });
    auto entry = System::entryPoint("VeloraRazizur");
    ASSERT_TRUE(static_cast<bool>(entry));
    entry(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(static_cast<bool>(System::entryPoint("Other")));
}

TEST(System, CancelledExitReturnsAndListenersSeeTheCode) {
    Application app;
    int seen = -100;
    app.onExit.add([&](int code) {
        seen = code;
        app.onExit.cancel();
    });
    System::exit(7);  // returns: cancelled
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(app.onExit.canceled());
}

TEST(System, CancelStopsLaterListeners) {
    Application app;
    std::string order;
    app.onExit.add([&](int) { order += "b"; }, false, 0);
    app.onExit.add(
        [&](int) {
            order += "a";
            app.onExit.cancel();
        },
        false, 5);
    System::exit(0);
    EXPECT_EQ(order, "a");
}

TEST(SystemDeathTest, ExitRaisesTheEventThenEndsWithTheCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Application app;
            app.onExit.add([](int code) { std::fprintf(stderr, "flushing saves for %d\n", code); });
            System::exit(3);
        },
        ::testing::ExitedWithCode(3), "flushing saves for 3");
}

TEST(SystemDeathTest, ErrorEscapingTheEntryEndsWithMinusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* argv[] = {"velora", nullptr};
    // No display can show a box here: the text goes to standard error.
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            System::run(1, argv, [] { throw runtime::Exception("Cannot find the stage"); });
        },
        ::testing::ExitedWithCode(255), "Error: Cannot find the stage");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            System::run(1, argv, [] { throw std::runtime_error("bad thing"); });
        },
        ::testing::ExitedWithCode(255), "Error: bad thing");
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            System::run(1, argv, [] { throw 42; });
        },
        ::testing::ExitedWithCode(255), "Error: Unknown error");
}

// Only a build with the leak checker (AddressSanitizer) has these tests.
#if defined(__SANITIZE_ADDRESS__)

// A block the program lost: nothing refers to it any more. Made on a thread
// that has ended, so no stack or register of a live thread still holds it.
void loseABlock() {
    std::thread([] {
        auto* lost = new std::string(64, 'x');
        std::fprintf(stderr, "lost a block of %zu bytes\n", lost->size());
    }).join();
}

// A death test predicate: the child exited, with a code other than `code`.
std::function<bool(int)> endedOtherThan(int code) {
    return [code](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != code; };
}

// With the leak checker in the build, every way out of the program still
// checks for leaks: a leak turns the exit into the checker's failure.
TEST(SystemDeathTest, ExitsLookForLeaksInASanitizerBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* argv[] = {"velora", nullptr};
    // The checker's report ends the process with its own code, never the
    // program's (0 or 255 here).
    const char* report = "LeakSanitizer: detected memory leaks";
    EXPECT_EXIT(System::run(1, argv,
                            [] {
                                Application app;
                                loseABlock();
                                System::exit(0);
                            }),
                endedOtherThan(0), report);
    EXPECT_EXIT(
        {
            loseABlock();
            System::exit(0);  // outside run
        },
        endedOtherThan(0), report);
    EXPECT_EXIT(
        {
            unsetenv("DISPLAY");
            System::run(1, argv, [] {
                loseABlock();
                throw runtime::Exception("Cannot find the stage");
            });
        },
        endedOtherThan(255), report);
    // Without a leak the code is the program's own.
    EXPECT_EXIT(System::run(1, argv, [] { System::exit(5); }), ::testing::ExitedWithCode(5), "");
}
#endif  // __SANITIZE_ADDRESS__

TEST(System, RunReturnsZeroWhenTheEntryReturns) {
    const char* argv[] = {"velora", "a=b", nullptr};
    bool ran = false;
    EXPECT_EQ(System::run(2, argv, [&] { ran = true; }), 0);
    EXPECT_TRUE(ran);
    ASSERT_EQ(System::arguments().size(), 1u);
    EXPECT_EQ(System::arguments()[0], "a=b");
    System::setArguments(std::vector<std::string>{});
}

TEST(System, StorageDirectoryFromCompanyAndFile) {
    namespace fs = std::filesystem;
    fs::path base = orbtest::scratchDir("orb-storage");
    fs::remove_all(base);
    ASSERT_EQ(setenv("XDG_DATA_HOME", base.c_str(), 1), 0);

    EXPECT_EQ(System::get_applicationStorageDirectory(), "");  // no application
    {
        Application app;
        app.meta.set("company", "Tarnwick");
        app.meta.set("file", "VeloraRazizur");
        std::string dir = System::get_applicationStorageDirectory();
        EXPECT_EQ(dir, (base / "Tarnwick" / "VeloraRazizur").string() + "/");
        EXPECT_TRUE(fs::is_directory(dir));
    }
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(base);
}

// Each standard descriptor that is closed is opened on /dev/null, for
// reading (0) or writing (1, 2), and kept across exec; the open ones stay
// what they were. In a child, whose descriptors the test may close.
TEST(System, ClosedStandardStreamsAreOpenedOnDevNull) {
    const std::vector<std::vector<int>> cases = {{2}, {0}, {1, 2}, {0, 1, 2}, {}};
    for (const std::vector<int>& closed : cases) {
        std::string what = "closed:";
        for (int fd : closed) what += " " + std::to_string(fd);
        SCOPED_TRACE(what);
        const std::string faults = orbtest::inChild([&] {
            auto target = [](int fd) {
                std::error_code none;
                return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), none).string();
            };
            std::string before[3];
            for (int fd = 0; fd <= 2; ++fd) before[fd] = target(fd);
            for (int fd : closed) ::close(fd);
            System::openClosedStandardStreams();
            std::string faults;
            for (int fd = 0; fd <= 2; ++fd) {
                const bool wasClosed = std::find(closed.begin(), closed.end(), fd) != closed.end();
                const std::string expected = wasClosed ? "/dev/null" : before[fd];
                if (target(fd) != expected)
                    faults += " fd " + std::to_string(fd) + " is on '" + target(fd) + "';";
                if (!wasClosed) continue;
                const int mode = ::fcntl(fd, F_GETFL) & O_ACCMODE;
                if (mode != (fd == 0 ? O_RDONLY : O_WRONLY)) faults += " fd " + std::to_string(fd) + " mode;";
                if (::fcntl(fd, F_GETFD) != 0) faults += " fd " + std::to_string(fd) + " closes on exec;";
            }
            return faults;
        });
        EXPECT_EQ(faults, "");
    }
}

TEST(System, ErrorTexts) {
    EXPECT_EQ(System::errorText(std::make_exception_ptr(runtime::Exception("EOF"))), "EOF");
    EXPECT_EQ(System::errorText(std::make_exception_ptr(std::logic_error("x"))), "x");
    EXPECT_EQ(System::errorText(nullptr), "Unknown error");
}

}  // namespace
