#pragma once
// How a display object or a draw combines with what lies below. An absent
// value (std::nullopt) means NORMAL. Values are indices of the layer's list.
#include <optional>
#include <string>

namespace stagekit::display {

enum class BlendMode {
    ADD = 0,
    ALPHA = 1,
    DARKEN = 2,
    DIFFERENCE = 3,
    ERASE = 4,
    HARDLIGHT = 5,
    INVERT = 6,
    LAYER = 7,
    LIGHTEN = 8,
    MULTIPLY = 9,
    NORMAL = 10,
    OVERLAY = 11,
    SCREEN = 12,
    SHADER = 13,
    SUBTRACT = 14,
};

using OptBlendMode = std::optional<BlendMode>;

// Lower-case name ("normal", "add", ...), and back (nullopt for unknown).
std::string blendModeName(BlendMode mode);
std::optional<BlendMode> blendModeFromName(const std::string& name);

}  // namespace stagekit::display
