#pragma once
// A feather dropped by a killed enemy. It is thrown out in a random direction,
// drifts to the left, stays between the top and bottom edges and is pulled
// towards the player for each frame the play state asks it to be. Feathers are
// pooled in the play state's pickup group and reused through recycle.
#include <memory>
#include <optional>

#include "orb/OrbSprite.h"

namespace game {

class PowerPickup : public orb::OrbSprite {
    ORB_CLASS(PowerPickup, orb::OrbSprite)

    static constexpr const char* IMAGE = "assets/images/feather.png";
    // The pull towards the player, in pixels per second.
    static constexpr double ATTRACT_SPEED = 500;

    void construct();

    void update(double elapsed) override;

    // Places the feather at (x, y) and throws it in a random direction; its
    // sideways speed never exceeds |vx| (none at all for a vx of 0).
    void emit(double x, double y, double vx);
    // Points the next update's pull from the feather's centre to the
    // player's centre.
    void attractTo(const std::shared_ptr<orb::OrbObject>& player);

    // Direction of the pull for the next update, in radians; cleared once used.
    std::optional<double> attractDir;
};

}  // namespace game
