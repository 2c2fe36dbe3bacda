#pragma once
#include <string>

namespace native::sdl::Storage {

// The per-user folder for this company's program (created when missing),
// ending in "/": SDL's preference path, e.g.
// "~/.local/share/<company>/<file>/" on Linux. Empty when it cannot be made.
std::string prefPath(const std::string& company, const std::string& file);

}  // namespace native::sdl::Storage
