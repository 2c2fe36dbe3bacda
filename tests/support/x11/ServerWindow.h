#pragma once
// What an X server has of a window of the platform layer, asked of the server
// itself rather than of SDL: its size, which SDL reports as the size it asked
// for, and the pixels the window shows.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace orbtest {

// The width and height of the SDL window with this id on its X server; none
// when the window is not on X11 or the server does not answer.
std::optional<std::pair<int, int>> serverWindowSize(std::uint32_t sdlWindowId);

// The colour (0xFFRRGGBB) the window shows at (x, y) on its X server; none
// when the window is not on X11 or the point is outside it.
std::optional<std::uint32_t> serverWindowPixel(std::uint32_t sdlWindowId, int x, int y);

// Destroys, from a connection of its own to `display` (as another client
// would, xdotool windowclose say), every top-level window named `title`.
// Returns how many it destroyed; 0 when none is there or the display does
// not open.
int destroyServerWindows(const std::string& display, const std::string& title);

}  // namespace orbtest
