#pragma once
namespace stagekit::display {

// How gradient colours mix: RGB on the stored components, LINEAR_RGB in linear light.
enum class InterpolationMethod { LINEAR_RGB = 0, RGB = 1 };

}  // namespace stagekit::display
