/*
 * Picks a stage renderer: a new GL renderer when a window is given and reports GL, otherwise the
 * software renderer, including when there is no window.
 */
#include "stagekit/render/StageRenderers.h"

#include "hostkit/app/Window.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/render/GlStageRenderer.h"

namespace stagekit::render::StageRenderers {

std::shared_ptr<display::StageRenderer> forWindow(hostkit::app::Window* window) {
    if (window && window->isGL()) return std::make_shared<GlStageRenderer>();
    return std::make_shared<display::SoftwareRenderer>();
}

}  // namespace stagekit::render::StageRenderers
