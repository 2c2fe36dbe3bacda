#pragma once
namespace stagekit::display {

// How stroke thickness follows the object's scale.
enum class LineScaleMode { HORIZONTAL = 0, NONE = 1, NORMAL = 2, VERTICAL = 3 };

}  // namespace stagekit::display
