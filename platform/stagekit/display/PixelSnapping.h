#pragma once
// Whether a bitmap is drawn at whole-pixel positions.
namespace stagekit::display {

enum class PixelSnapping { ALWAYS = 0, AUTO = 1, NEVER = 2 };

}  // namespace stagekit::display
