/*
 * Keeps a frame bitmap sized to the stage, paints the stage into it with cairo on each render, and
 * hands the pixels to a window that has no GL.
 */
#include "stagekit/display/SoftwareRenderer.h"

#include "hostkit/app/Window.h"
#include "stagekit/display/CairoPainter.h"
#include "stagekit/display/Stage.h"

namespace stagekit::display {

void SoftwareRenderer::resize(int width, int height) {
    // At the same size the old frame is kept, so its storage is reused from frame to frame.
    if (frame_ && frame_->get_width() == width && frame_->get_height() == height) return;
    frame_ = std::make_shared<BitmapData>(width, height, false, 0xFF000000u);
}

void SoftwareRenderer::render(Stage& stage, hostkit::app::Window* window) {
    resize(stage.get_stageWidth(), stage.get_stageHeight());
    if (frame_->get_width() == 0 || frame_->get_height() == 0) return;
    CairoPainter::renderStage(stage, frame_->mutableData(), frame_->get_width(), frame_->get_height());
    // A GL window is given nothing here; the stride passed is 4 bytes per pixel of a row.
    if (window && !window->isGL())
        window->present(frame_->data(), frame_->get_width(), frame_->get_height(), frame_->get_width() * 4);
}

}  // namespace stagekit::display
