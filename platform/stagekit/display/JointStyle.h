#pragma once
namespace stagekit::display {

// The corners of strokes.
enum class JointStyle { BEVEL = 0, MITER = 1, ROUND = 2 };

}  // namespace stagekit::display
