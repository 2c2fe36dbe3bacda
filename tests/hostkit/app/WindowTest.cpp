// Windows under SDL's dummy video driver: no GL there, so every window is a
// software one.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/sdl/SdlWindow.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"

namespace {

using hostkit::app::Application;
using runtime::Dynamic;

Dynamic record(std::initializer_list<std::pair<std::string, Dynamic>> fields, Dynamic context = Dynamic()) {
    Dynamic rec = Dynamic::record(fields);
    if (!context.isNull()) rec.asRecord().set("context", context);
    return rec;
}

TEST(Window, HardwareFallsBackToSoftwareWithoutGL) {
    Application app;
    EXPECT_EQ(Application::current, &app);
    EXPECT_EQ(app.window, nullptr);
    auto w = app.createWindow(record({{"width", 300}, {"height", 150}, {"title", "Velora Razizur"}},
                                     Dynamic::record({{"hardware", true}})));
    ASSERT_EQ(app.window, w);
    EXPECT_EQ(w->application(), &app);
    EXPECT_EQ(w->renderContextType(), "software");
    EXPECT_FALSE(w->isGL());
    EXPECT_EQ(w->get_width(), 300);
    EXPECT_EQ(w->get_height(), 150);
    EXPECT_EQ(w->get_title(), "Velora Razizur");
    EXPECT_NE(w->nativeId(), 0u);
    EXPECT_THROW(app.createWindow(record({})), runtime::Exception);
}

TEST(Window, MissingOrNullSizesTakeTheUsualSize) {
    struct C {
        Dynamic width, height;
    };
    for (const C& c : {C{nullptr, nullptr}, C{0, -4}, C{"wide", 2.5}}) {
        Application app;
        auto w = app.createWindow(record({{"width", c.width}, {"height", c.height}}));
        EXPECT_EQ(w->get_width(), 854);
        EXPECT_EQ(w->get_height(), c.height.isFloat() ? 2 : 480);
    }
}

// SDL opens no window wider or higher than 16384 pixels: asked for one, the
// window opens at the default size and says so on standard error. A size
// within the limit opens as asked, without a word.
TEST(Window, ASizeTheDisplayRefusesOpensAtTheDefaultSizeWithALine) {
    struct C {
        int width, height;
        int openW, openH;
    };
    for (const C& c : {C{99999, 480, 854, 480}, C{32767, 32767, 854, 480}, C{1280, 16385, 854, 480},
                       C{16384, 2, 16384, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Application app;
        ::testing::internal::CaptureStderr();
        std::shared_ptr<hostkit::app::Window> w;
        EXPECT_NO_THROW(w = app.createWindow(record({{"width", c.width}, {"height", c.height}})));
        const std::string err = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->get_width(), c.openW);
        EXPECT_EQ(w->get_height(), c.openH);
        if (c.openW == c.width) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(err, "Window: the display cannot open a window of " + std::to_string(c.width) + " x " +
                               std::to_string(c.height) +
                               " pixels (Could not open the window: Window is too large.); it opens at 854 x "
                               "480\n");
        }
    }
}

TEST(Window, FrameRateAndBackgroundFromTheRecord) {
    Application app;
    auto w = app.createWindow(record({{"frameRate", 30}}, Dynamic::record({{"background", nullptr}})));
    EXPECT_EQ(w->get_frameRate(), 30);
    EXPECT_FALSE(w->background().has_value());

    Application other;
    auto v = other.createWindow(record({}, Dynamic::record({{"background", 0x123456}, {"vsync", false}})));
    ASSERT_TRUE(v->background().has_value());
    EXPECT_EQ(*v->background(), 0x123456);
    EXPECT_FALSE(v->vsync());
    EXPECT_EQ(v->get_frameRate(), 60);
}

// A window opens unmapped and maps with its first frame, so that the first
// thing it shows is a picture, never an empty window; one asked to open
// hidden stays hidden, and one asked to open minimised or full screen maps
// at once.
TEST(Window, MapsWithItsFirstFrameUnlessAskedOtherwise) {
    struct C {
        const char* attribute;
        bool shownAtOnce, shownAfterFrame;
    };
    for (const C& c : {C{"", false, true}, C{"hidden", false, false}, C{"minimized", true, true},
                       C{"fullscreen", true, true}}) {
        SCOPED_TRACE(c.attribute);
        Application app;
        Dynamic rec = record({{"width", 40}, {"height", 20}}, Dynamic::record({{"background", 0x102030}}));
        if (*c.attribute) rec.asRecord().set(c.attribute, true);
        auto w = app.createWindow(rec);
        EXPECT_EQ(w->native()->isShown(), c.shownAtOnce);
        w->clear(0x405060);
        EXPECT_EQ(w->native()->isShown(), c.shownAtOnce) << "mapped by a clear";
        w->swap();
        EXPECT_EQ(w->native()->isShown(), c.shownAfterFrame);
        w->swap();
        EXPECT_EQ(w->native()->isShown(), c.shownAfterFrame);
    }
}

TEST(Window, SoftwarePresentShowsThePixels) {
    Application app;
    auto w = app.createWindow(record({{"width", 4}, {"height", 2}}, Dynamic::record({{"hardware", false}})));
    // Premultiplied ARGB: a half-transparent red is 0x80800000 and shows as
    // dark red, having been composed over black already.
    std::vector<std::uint32_t> frame = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80800000,
                                        0xFFFFFFFF, 0xFF000000, 0xFF123456, 0x00000000};
    w->present(frame.data(), 4, 2, 16);
    w->swap();
    std::vector<std::uint32_t> back(8);
    ASSERT_TRUE(w->native()->readSurface(back.data(), 4, 2));
    std::vector<std::uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF800000,
                                           0xFFFFFFFF, 0xFF000000, 0xFF123456, 0xFF000000};
    EXPECT_EQ(back, expected);

    // A frame larger than the window is clipped, not overrun; a bad stride is
    // refused.
    std::vector<std::uint32_t> big(10 * 10, 0xFF00FF00);
    w->present(big.data(), 10, 10, 40);
    w->present(big.data(), 10, 10, 8);
    ASSERT_TRUE(w->native()->readSurface(back.data(), 4, 2));
    for (auto p : back) EXPECT_EQ(p, 0xFF00FF00u);

    w->clear(0x0000FF);
    ASSERT_TRUE(w->native()->readSurface(back.data(), 4, 2));
    for (auto p : back) EXPECT_EQ(p, 0xFF0000FFu);
}

TEST(Window, TitleAndCloseAndCreatingAgain) {
    Application app;
    auto w = app.createWindow(record({{"title", "one"}, {"hidden", true}}));
    w->set_title("two");
    EXPECT_EQ(w->get_title(), "two");
    w->close();
    EXPECT_TRUE(w->closed());
    EXPECT_EQ(w->nativeId(), 0u);
    // Calls on a closed window are harmless.
    w->swap();
    w->present(nullptr, 0, 0, 0);
    w->set_fullscreen(true);
    EXPECT_FALSE(w->get_fullscreen());
    // A closed window can be replaced.
    auto again = app.createWindow(record({}));
    EXPECT_FALSE(again->closed());
}

}  // namespace
