#pragma once
// The alignment of a text sprite's lines, as a text: "left", "center",
// "right" or "justify", and its conversions to and from the alignment
// numbers of the display layer's text formats (TextFormatAlign).
#include <optional>
#include <string>

#include "runtime/Dynamic.h"

namespace orb::text {

class OrbTextAlign {
public:
    OrbTextAlign() = delete;

    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";

    // "center" 0, "justify" 2, "right" 4; "left", none and any other text
    // (compared exactly, case included) 3.
    static int toStagekit(const std::optional<std::string>& align);
    // 0 "center", 2 "justify", 4 "right"; every other number (by numeric
    // value), none and anything that is no number "left".
    static std::string fromStagekit(const runtime::Dynamic& align);
    static std::string fromStagekit(std::optional<int> align);
};

}  // namespace orb::text
