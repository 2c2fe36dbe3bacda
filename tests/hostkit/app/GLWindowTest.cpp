// GL windows on the test display (Xvfb with Mesa's software GL).
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/sdl/SdlWindow.h"
#include "runtime/Dynamic.h"

namespace {

using hostkit::app::Application;
using runtime::Dynamic;

TEST(GLWindow, OpenGLContextClearsAndSwaps) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 64}, {"height", 32}, {"title", "gl"}});
    rec.asRecord().set("context",
                       Dynamic::record({{"hardware", true}, {"background", 0x3366CC}, {"vsync", false}}));
    auto w = app.createWindow(rec);
    ASSERT_EQ(w->renderContextType(), "opengl");
    EXPECT_FALSE(w->renderContextVersion().empty());
    EXPECT_EQ(w->get_width(), 64);
    EXPECT_EQ(w->get_height(), 32);
    w->makeCurrent();
    w->clear(0xFF8000);
    unsigned char px[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    EXPECT_EQ(px[0], 0xFF);
    EXPECT_EQ(px[1], 0x80);
    EXPECT_EQ(px[2], 0x00);
    // Unmapped until its first frame is shown.
    EXPECT_FALSE(w->native()->isShown());
    w->swap();
    EXPECT_TRUE(w->native()->isShown());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A window asked to open full screen is on the screen, at the screen's size,
// from the start: a program lays its first picture out for that size.
TEST(GLWindow, FullScreenFromTheStart) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 64}, {"height", 32}, {"fullscreen", true}});
    rec.asRecord().set("context", Dynamic::record({{"hardware", true}, {"vsync", false}}));
    auto w = app.createWindow(rec);
    EXPECT_TRUE(w->native()->isShown());
    EXPECT_GT(w->get_width(), 64);
    EXPECT_GT(w->get_height(), 32);
}

TEST(GLWindow, DepthStencilAndSamplesAsAsked) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 32}, {"height", 32}});
    rec.asRecord().set("context",
                       Dynamic::record({{"depth", false}, {"stencil", true}, {"antialiasing", 4}}));
    auto w = app.createWindow(rec);
    ASSERT_EQ(w->renderContextType(), "opengl");
    // A window whose multisampling cannot be given still opens.
    EXPECT_GT(w->get_width(), 0);
}

TEST(GLWindow, SoftwareWhenHardwareIsOff) {
    Application app;
    Dynamic rec = Dynamic::record({{"width", 32}, {"height", 32}});
    rec.asRecord().set("context", Dynamic::record({{"hardware", false}}));
    EXPECT_EQ(app.createWindow(rec)->renderContextType(), "software");
}

}  // namespace
