#pragma once
// What display content draws with in drawContent: a CPU painter with a
// transformation, paths, colour, gradient and image sources, fill, stroke,
// clip and paint (see native/cairo/Painter.h). No drawing library shows
// through it.
#include "native/cairo/Painter.h"

namespace stagekit::display {

using Painter = native::cairo::Painter;

}  // namespace stagekit::display
