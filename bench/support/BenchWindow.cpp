/*
 * Builds the program's one benchmark window and drives its frames. The constructor has an
 * Application create a GL window from a record of attributes, attaches a Stage with a
 * GlStageRenderer, then draws, finishes and swaps one frame. The frame methods forward to the
 * renderer or the window. readFrame reads the window's drawable back as top-down pixels, saveFrame
 * encodes them as a PNG, and shoot chains draw, finish, save and swap when a screenshot folder is
 * set.
 */
#include "support/BenchWindow.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/gl/Renderer.h"
#include "native/image/Png.h"
#include "native/sdl/Events.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"

namespace benchsupport {

using runtime::Dynamic;

BenchWindow& BenchWindow::get() {
    // Lives until the process ends: the GL context outlives every benchmark.
    static auto* w = new BenchWindow();
    return *w;
}

BenchWindow::BenchWindow() : app_(std::make_unique<hostkit::app::Application>()) {
    Dynamic context = Dynamic::record({{"antialiasing", 0},
                                       {"background", 0},
                                       {"depth", false},
                                       {"hardware", true},
                                       {"stencil", true},
                                       {"vsync", false}});
    Dynamic attributes = Dynamic::record({{"frameRate", 60},
                                          {"height", kHeight},
                                          {"resizable", false},
                                          {"title", "Orb benchmark"},
                                          {"width", kWidth}});
    attributes.asRecord().set("context", context);
    window_ = app_->createWindow(attributes);
    // The stage renderer draws with GL, so a window without a GL context cannot serve any
    // benchmark.
    if (!window_->isGL()) throw runtime::Exception("benchmark window: no GL context");
    stage_ = stagekit::display::Stage::create(window_.get());
    // Opaque black background: a frame with nothing on the stage reads back as 0xFF000000
    // everywhere.
    stage_->color = 0xFF000000u;
    renderer_ = std::make_shared<stagekit::render::GlStageRenderer>();
    stage_->setRenderer(renderer_);
    // The first frame makes the renderer's GL objects.
    renderStage();
    finish();
    swap();
}

void BenchWindow::renderStage() { renderer_->render(*stage_, window_.get()); }

void BenchWindow::finish() {
    // When the renderer has no GL object yet, nothing is finished.
    if (auto* gl = renderer_->gl()) gl->finish();
}

void BenchWindow::swap() { window_->swap(); }

void BenchWindow::swapLater() { window_->swapLater(); }

void BenchWindow::showPending() { window_->showPending(); }

void BenchWindow::pollEvents() {
    native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});
}

int BenchWindow::drawCalls() const { return renderer_->stats().drawCalls; }

std::vector<std::uint32_t> BenchWindow::readFrame() {
    window_->makeCurrent();
    GLint framebuffer = 0;
    // The current framebuffer binding is saved and restored after the read, so the renderer keeps
    // the target it had bound; the read itself is from framebuffer 0, the window's drawable.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Each row is kWidth × 4 bytes, a multiple of 4, so the rows pack with no padding and match
    // the vector's layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(kWidth) * kHeight);
    // B, G, R, A bytes are 0xAARRGGBB words on this little-endian machine.
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    // GL's rows run bottom-up.
    std::vector<std::uint32_t> out(rows.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            out[std::size_t(y) * kWidth + x] = rows[std::size_t(kHeight - 1 - y) * kWidth + x] | 0xFF000000u;
    return out;
}

bool BenchWindow::saveFrame(const std::string& path) {
    const auto pixels = readFrame();
    const auto png = native::image::Png::encode(pixels.data(), kWidth, kHeight, kWidth * 4, false);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // False when the file cannot be opened or the write fails.
    return static_cast<bool>(out);
}

void BenchWindow::shoot(const std::string& name, const std::function<void()>& draw) {
    const std::string path = shotPath(name);
    // With no folder set, `draw` is not run and nothing is swapped.
    if (path.empty()) return;
    draw();
    finish();
    if (!saveFrame(path)) std::fprintf(stderr, "cannot save %s\n", path.c_str());
    // The swap comes after the save because saveFrame reads the frame before it is shown.
    swap();
}

std::string BenchWindow::shotPath(const std::string& name) {
    const char* dir = std::getenv("ORB_BENCH_SHOTS");
    if (!dir || !*dir) return {};
    return std::string(dir) + "/" + name + ".png";
}

}  // namespace benchsupport
