#pragma once
namespace stagekit::display {

// How the stage's content is fitted to the window; only NO_SCALE is supported.
enum class StageScaleMode { EXACT_FIT = 0, NO_BORDER = 1, NO_SCALE = 2, SHOW_ALL = 3 };

}  // namespace stagekit::display
