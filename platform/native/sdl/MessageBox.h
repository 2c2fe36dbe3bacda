#pragma once
#include <string>

namespace native::sdl::MessageBox {

// Shows a modal error box with this caption and text. Returns false when no
// display can show it (no screen, a headless video driver); the caller then
// reports the text another way.
bool showError(const std::string& caption, const std::string& text);

}  // namespace native::sdl::MessageBox
