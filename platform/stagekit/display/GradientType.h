#pragma once
namespace stagekit::display {

// The kind of a gradient fill.
enum class GradientType { LINEAR = 0, RADIAL = 1 };

}  // namespace stagekit::display
