#pragma once
namespace stagekit::display {

// The ends of open strokes.
enum class CapsStyle { NONE = 0, ROUND = 1, SQUARE = 2 };

}  // namespace stagekit::display
