#pragma once
// The smallest enemy (151 × 151, worth 1): two hits kill it. Killed Double, Triple and Quad enemies split
// into these.
#include "game/play/enemy/Enemy.h"

namespace game::enemy {

class SingleEnemy : public Enemy {
    ORB_CLASS(SingleEnemy, Enemy)

    static constexpr const char* IMAGE = "assets/images/enemy_1.png";

    void construct();
    // Back in play with 2 health.
    void revive() override;
};

}  // namespace game::enemy
