// The whole start-to-end path of a program on the test display: a real window
// (Xvfb), the loop until the window is closed, then System::exit with the
// loop's result after the exit event. Each case runs in a child process,
// because System::exit ends the process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/app/Window.h"
#include "hostkit/system/System.h"
#include "native/image/Png.h"
#include "native/sdl/Events.h"
#include "native/sdl/MessageBox.h"
#include "runtime/Dynamic.h"

// Xlib last: its macros (None, Status, Bool...) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using hostkit::app::Application;
using hostkit::system::System;
using runtime::Dynamic;

// Opens the window from the command line's overrides, runs until `closeAfter`
// frames have been shown and the window is closed (or `quitCode` is given
// to quit), and exits with exec's result.
void program(int closeAfter, int quitCode) {
    Application app;
    app.meta.set("file", "ProgramTest");
    Dynamic rec =
        Dynamic::record({{"width", 854}, {"height", 480}, {"resizable", true}, {"title", "Velora Razizur"}});
    const char* argv[] = {"program", "--window-width=320", "--window-height=200", nullptr};
    System::setArguments(3, argv);
    System::__parseArguments(rec);
    auto window = app.createWindow(rec);
    std::fprintf(stderr, "window %dx%d %s\n", window->get_width(), window->get_height(),
                 window->renderContextType().c_str());
    app.onExit.add([](int code) { std::fprintf(stderr, "exit event %d\n", code); });
    int frames = 0;
    hostkit::app::FrameHooks::add([&] {
        if (++frames != closeAfter) return;
        if (quitCode) {
            app.quit(quitCode);
        } else {
            native::sdl::WindowEvent e;
            e.type = native::sdl::WindowEvent::Type::Close;
            e.windowId = window->nativeId();
            native::sdl::Events::push(e);
        }
    });
    System::exit(app.exec());
}

TEST(ProgramDeathTest, ClosingTheWindowEndsTheProcessWithTheLoopsResult) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(program(3, 0), ::testing::ExitedWithCode(0), "window 320x200 opengl\nexit event 0\n");
    EXPECT_EXIT(program(2, 4), ::testing::ExitedWithCode(4), "exit event 4\n");
}

TEST(ProgramDeathTest, WithoutADisplayTheProgramEndsWithAClearError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto noDisplay = [] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        const char* argv[] = {"program", nullptr};
        System::run(1, argv, [] {
            Application app;
            auto window = app.createWindow(Dynamic::record({{"width", 320}, {"height", 200}}));
            // Running on without a display is the fault: end the loop soon
            // with a code of its own so that it shows.
            int frames = 0;
            hostkit::app::FrameHooks::add([&] {
                if (++frames == 30) app.quit(3);
            });
            System::exit(app.exec());
        });
        std::exit(0);
    };
    EXPECT_EXIT(noDisplay(), ::testing::ExitedWithCode(255), "Error: No display could be opened");
}

// The fatal error path in a child process: its "Error" box stays up on the
// test display until something ends it.
pid_t startFatalBox() {
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);  // a group of its own, so that the test can end all it started
        System::fatalError("Window is too large");
    }
    return pid;
}

// The window's title as UTF-8 (_NET_WM_NAME), or "".
std::string titleOf(::Display* display, ::Window window) {
    ::Atom name = ::XInternAtom(display, "_NET_WM_NAME", False);
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (::XGetWindowProperty(display, window, name, 0, 256, False, AnyPropertyType, &type, &format, &count,
                             &after, &data) == Success &&
        data) {
        if (format == 8) title.assign(reinterpret_cast<char*>(data), count);
        ::XFree(data);
    }
    return title;
}

// Other tests open and close windows on the same display at the same time,
// so a window listed by XQueryTree can be gone when its title is read; Xlib's
// default handler would end this test program for that. Such errors only
// mean "not this window".
int ignoreXErrors(::Display*, ::XErrorEvent*) { return 0; }

// A top-level window named `name`, waited for up to 10 s (0 when none came).
::Window findWindow(::Display* display, const std::string& name) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
        unsigned count = 0;
        ::Window found = 0;
        if (::XQueryTree(display, root, &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !found; ++i) {
                if (titleOf(display, children[i]) == name) found = children[i];
            }
            if (children) ::XFree(children);
        }
        if (found) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// True while a process of the group is alive (not a zombie waiting for its
// parent, which is all a killed process may be until it is reaped).
bool liveInGroup(pid_t group) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks.
        std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0, pgrp = 0;
        rest >> state >> ppid >> pgrp;
        if (pgrp == group && state != 'Z' && state != 'X') return true;
    }
    return false;
}

// The child's wait status, or -1 when it had not ended within 5 s. In both
// cases whatever is left of its process group (the box runs in a process of
// its own) is ended afterwards; `leftovers` tells whether anything was.
int waitForExit(pid_t pid, bool& leftovers) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = -1;
    while (status == -1 && std::chrono::steady_clock::now() < deadline) {
        int s = 0;
        if (::waitpid(pid, &s, WNOHANG) == pid) status = s;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The box process dies with the program, though not always at once.
    leftovers = true;
    for (int i = 0; i < 50 && leftovers; ++i) {
        leftovers = liveInGroup(pid);
        if (leftovers) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(-pid, SIGKILL);
    if (status == -1) ::waitpid(pid, nullptr, 0);
    return status;
}

TEST(FatalBoxTest, EndsNormallyOnSigtermOrWhenItsWindowIsDestroyed) {
    ::Display* display = ::XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no test display";
    ::XSetErrorHandler(&ignoreXErrors);
    for (const char* how : {"SIGTERM", "destroyed window"}) {
        SCOPED_TRACE(how);
        pid_t child = startFatalBox();
        ASSERT_GT(child, 0);
        bool leftovers = false;
        ::Window box = findWindow(display, "Error");
        if (!box) {
            waitForExit(child, leftovers);
            FAIL() << "the Error box did not appear";
        }
        if (std::string(how) == "SIGTERM") {
            ::kill(child, SIGTERM);
        } else {
            ::XDestroyWindow(display, box);
            ::XSync(display, False);
        }
        int status = waitForExit(child, leftovers);
        ASSERT_NE(status, -1) << "the program went on after " << how;
        EXPECT_FALSE(leftovers) << "the box outlived the program";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 255);
    }
    ::XCloseDisplay(display);
}

// A manifest error as the game reports it: one line of over 300 characters,
// some 2,000 pixels in the box's font.
const std::string kLongError =
    "Preloader: library \"default\" failed: /usr/local/share/velora/manifest/default.json: asset "
    "entry 41 (\"assets/music/velora-theme-extended-remaster-final.ogg\"): its manifest entry gives "
    "31457280 bytes, more than the 16777216 allowed for MUSIC assets, so the game cannot start; "
    "reinstall the game or restore the manifest from the installed copy";

// The screen as seen from the test: the part of the root window at the
// rectangle, as opaque ARGB32.
std::vector<std::uint32_t> grab(::Display* display, int x, int y, int w, int h) {
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    ::XImage* image = ::XGetImage(display, DefaultRootWindow(display), x, y, w, h, AllPlanes, ZPixmap);
    if (!image) return {};
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            pixels[std::size_t(row) * w + col] = 0xFF000000u | (XGetPixel(image, col, row) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
}

TEST(FatalBoxTest, ALongErrorIsWrappedToFitTheScreen) {
    ::Display* display = ::XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no test display";
    ::XSetErrorHandler(&ignoreXErrors);
    // A caption of its own: the other box tests may show theirs meanwhile.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setpgid(0, 0);
        native::sdl::MessageBox::showFatalError("Long error", kLongError, 255);
        ::_exit(1);
    }
    bool leftovers = false;
    ::Window box = findWindow(display, "Long error");
    if (!box) {
        waitForExit(child, leftovers);
        FAIL() << "the box did not appear";
    }
    // No window manager: the box stands where SDL put it, at its own size.
    ::XWindowAttributes a{};
    ASSERT_TRUE(::XGetWindowAttributes(display, box, &a));
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + a.width, screenW) << "the box is " << a.width << " pixels wide";
    EXPECT_LE(a.y + a.height, screenH) << "the box is " << a.height << " pixels high";

    // The box as it shows once it has drawn its text (dark on light): the
    // text's rows reach down below the first line.
    const int x = std::max(0, a.x), y = std::max(0, a.y);
    const int w = std::min(a.width, screenW - x), h = std::min(a.height, screenH - y);
    std::vector<std::uint32_t> shot;
    auto dark = [](std::uint32_t p) {
        return ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
    };
    for (int i = 0; i < 100; ++i) {
        shot = grab(display, x, y, w, h);
        if (std::count_if(shot.begin(), shot.end(), dark) > 500) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(shot.size(), std::size_t(w) * h);
    const auto png = native::image::Png::encode(shot.data(), w, h, w * 4, false);
    std::ofstream("fatal-box-long-error.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    int textRows = 0;
    for (int row = 0; row < h; ++row) {
        const auto begin = shot.begin() + std::ptrdiff_t(row) * w;
        if (std::any_of(begin, begin + w, dark)) ++textRows;
    }
    EXPECT_GT(textRows, 30) << "more than one line of text";

    ::kill(child, SIGTERM);
    const int status = waitForExit(child, leftovers);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255);
    ::XCloseDisplay(display);
}

TEST(ProgramDeathTest, AFatalErrorSaysItsWholeTextOnOneStderrLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto noBox = [] {
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        System::fatalError(kLongError);
    };
    EXPECT_EXIT(noBox(), ::testing::ExitedWithCode(255), ::testing::HasSubstr("Error: " + kLongError + "\n"));
}

}  // namespace
