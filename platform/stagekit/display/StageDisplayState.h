/*
 * The stage's display states: normal, or one of two full-screen kinds.
 */
#pragma once
namespace stagekit::display {

enum class StageDisplayState { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };

}  // namespace stagekit::display
