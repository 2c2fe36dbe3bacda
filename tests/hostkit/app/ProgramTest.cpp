// The whole start-to-end path of a program on the test display: a real window
// (Xvfb), the loop until the window is closed, then System::exit with the
// loop's result after the exit event. Each case runs in a child process,
// because System::exit ends the process.
#include <gtest/gtest.h>

#include <cstdio>

#include "hostkit/app/Application.h"
#include "hostkit/app/FrameHooks.h"
#include "hostkit/app/Window.h"
#include "hostkit/system/System.h"
#include "native/sdl/Events.h"
#include "runtime/Dynamic.h"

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

}  // namespace
