/*
 * Converts follow styles to and from their names: the enum's numeric value indexes one table of
 * names.
 */
#include "orb/OrbCameraFollowStyle.h"

namespace orb {

namespace {
// The table's order must match the enum's values, since the value is the index.
constexpr const char* kNames[] = {"LOCKON",        "PLATFORMER",       "TOPDOWN",
                                  "TOPDOWN_TIGHT", "SCREEN_BY_SCREEN", "NO_DEAD_ZONE"};
}  // namespace

const char* orbCameraFollowStyleName(OrbCameraFollowStyle style) {
    const auto i = static_cast<unsigned>(style);
    // Out-of-range values give an empty string.
    return i < std::size(kNames) ? kNames[i] : "";
}

// The match must be exact and is case-sensitive.
std::optional<OrbCameraFollowStyle> orbCameraFollowStyleFromName(std::string_view name) {
    for (unsigned i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<OrbCameraFollowStyle>(i);
    return std::nullopt;
}

}  // namespace orb
