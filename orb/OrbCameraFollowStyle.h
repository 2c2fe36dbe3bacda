#pragma once
// How a camera follows its target. The follow code tells only
// SCREEN_BY_SCREEN apart; whether the camera centres on the target or keeps
// it in a dead zone depends on whether the camera has a dead zone.
#include <optional>
#include <string_view>

namespace orb {

enum class OrbCameraFollowStyle {
    LOCKON = 0,
    PLATFORMER = 1,
    TOPDOWN = 2,
    TOPDOWN_TIGHT = 3,
    SCREEN_BY_SCREEN = 4,
    NO_DEAD_ZONE = 5,
};

// The value's name as spelled above, and back (absent for an unknown name).
const char* orbCameraFollowStyleName(OrbCameraFollowStyle style);
std::optional<OrbCameraFollowStyle> orbCameraFollowStyleFromName(std::string_view name);

}  // namespace orb
