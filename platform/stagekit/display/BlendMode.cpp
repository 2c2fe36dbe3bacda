/*
 * Converts blend modes to and from their lower-case names by indexing one name table with the
 * enum's value; an out-of-range value reads as "normal".
 */
#include "stagekit/display/BlendMode.h"

namespace stagekit::display {

namespace {
// Listed in enum order: each name's position is its BlendMode value, and both directions depend on
// that match.
const char* const kNames[] = {"add",       "alpha",   "darken", "difference", "erase",
                              "hardlight", "invert",  "layer",  "lighten",    "multiply",
                              "normal",    "overlay", "screen", "shader",     "subtract"};
}

std::string blendModeName(BlendMode mode) {
    int i = static_cast<int>(mode);
    if (i < 0 || i >= static_cast<int>(std::size(kNames))) return "normal";
    return kNames[i];
}

std::optional<BlendMode> blendModeFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<BlendMode>(i);
    return std::nullopt;
}

}  // namespace stagekit::display
