#pragma once
#include <string>

namespace native::sdl::MessageBox {

// Shows a modal error box with this caption and text. Returns false when no
// display can show it (no screen, a headless video driver); the caller then
// reports the text another way.
bool showError(const std::string& caption, const std::string& text);

// The same for the last message of a process that is about to end with
// `exitCode`: while the box is up, a termination signal (SIGTERM, SIGINT,
// SIGHUP) or the loss of the box's window or display connection (another
// client destroying it) ends the process at once with that code, as closing
// the box would. The caller reports the text on stderr first.
bool showFatalError(const std::string& caption, const std::string& text, int exitCode);

}  // namespace native::sdl::MessageBox
