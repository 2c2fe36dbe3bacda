#pragma once
// The eight ways in which a bar's filled part grows: from one edge to the
// opposite one, from the centre outwards, or as a centred segment that
// narrows as the value rises. The first, second, fifth and sixth run along
// the width, the others along the height.
#include <optional>
#include <string_view>

namespace orb::ui {

enum class OrbBarFillDirection {
    LEFT_TO_RIGHT = 0,
    RIGHT_TO_LEFT = 1,
    TOP_TO_BOTTOM = 2,
    BOTTOM_TO_TOP = 3,
    HORIZONTAL_INSIDE_OUT = 4,
    HORIZONTAL_OUTSIDE_IN = 5,
    VERTICAL_INSIDE_OUT = 6,
    VERTICAL_OUTSIDE_IN = 7,
};

// True for the four directions that fill along the width.
bool isHorizontal(OrbBarFillDirection direction);
// The value's name as spelled above, and back (absent for an unknown name).
const char* orbBarFillDirectionName(OrbBarFillDirection direction);
std::optional<OrbBarFillDirection> orbBarFillDirectionFromName(std::string_view name);

}  // namespace orb::ui
