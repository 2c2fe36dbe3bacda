#include "support/BenchWindow.h"

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "native/gl/Renderer.h"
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
    if (!window_->isGL()) throw runtime::Exception("benchmark window: no GL context");
    stage_ = stagekit::display::Stage::create(window_.get());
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
    if (auto* gl = renderer_->gl()) gl->finish();
}

void BenchWindow::swap() { window_->swap(); }

void BenchWindow::pollEvents() {
    native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});
}

int BenchWindow::drawCalls() const { return renderer_->stats().drawCalls; }

}  // namespace benchsupport
