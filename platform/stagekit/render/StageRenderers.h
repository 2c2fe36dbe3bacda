#pragma once
// The renderer a stage gets for its window: GL when the window's render
// context is "opengl", the cairo software renderer otherwise (and for a
// headless stage).
#include <memory>

#include "stagekit/display/StageRenderer.h"

namespace stagekit::render::StageRenderers {

std::shared_ptr<display::StageRenderer> forWindow(hostkit::app::Window* window);

}  // namespace stagekit::render::StageRenderers
