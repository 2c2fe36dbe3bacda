#pragma once
#include <functional>
#include <string>

namespace native::sdl::MessageBox {

// Shows a modal error box with this caption and text. Returns false when no
// display can show it (no screen, a headless video driver); the caller then
// reports the text another way. The box shows the text as fitText lays it
// out for the screen and the box's font: no line wider than three quarters
// of the screen, and no more lines than fill three quarters of its height.
bool showError(const std::string& caption, const std::string& text);

// The text broken into lines at most `maxWidth` wide, where a line is as wide
// as the sum of `charWidth` over its characters (code points). The text's own
// line breaks stay; a line is broken at the space before the word that would
// not fit (the space is dropped), and a word wider than `maxWidth` alone
// between characters, each part holding at least one. Past `maxLines` lines
// the rest is left out and the last line shown ends in "...".
std::string fitText(const std::string& text, int maxWidth, int maxLines,
                    const std::function<int(char32_t)>& charWidth);

// The same for the last message of a process that is about to end with
// `exitCode`: while the box is up, a termination signal (SIGTERM, SIGINT,
// SIGHUP) or the loss of the box's window or display connection (another
// client destroying it) ends the process at once with that code, as closing
// the box would. The caller reports the text on stderr first.
bool showFatalError(const std::string& caption, const std::string& text, int exitCode);

}  // namespace native::sdl::MessageBox
