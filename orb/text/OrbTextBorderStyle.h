#pragma once
// How a text sprite draws a border around its text: not at all, as a shadow
// stepped down and to the right, as rings of eight copies around the text,
// or as rings of four diagonal copies (cheaper, a little rougher).
#include <optional>
#include <string>
#include <string_view>

namespace orb::text {

enum class OrbTextBorderStyle {
    NONE = 0,
    SHADOW = 1,
    OUTLINE = 2,
    OUTLINE_FAST = 3,
};

// "NONE", "SHADOW", "OUTLINE" or "OUTLINE_FAST".
const char* orbTextBorderStyleName(OrbTextBorderStyle style);
// "OrbTextBorderStyle." followed by the name.
std::string orbTextBorderStyleToString(OrbTextBorderStyle style);
// The style of that name; absent for any other text.
std::optional<OrbTextBorderStyle> orbTextBorderStyleFromName(std::string_view name);

}  // namespace orb::text
