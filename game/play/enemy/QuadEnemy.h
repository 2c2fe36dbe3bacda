#pragma once
// An enemy of four joined Singles (257 × 233, worth 4), turned by a random angle, that splits into four
// Singles fanning out from top (fastest up) to bottom (fastest down).
#include "game/play/enemy/Enemy.h"

namespace game::enemy {

class QuadEnemy : public Enemy {
    ORB_CLASS(QuadEnemy, Enemy)

    static constexpr const char* IMAGE = "assets/images/enemy_4.png";

    // 8 health and a random angle in [0, 360) from the shared generator.
    void construct();
    // Back in play with 3 health (fewer than a new one) and a new angle.
    void revive() override;
    // Dies and reports, then splits into Single enemies.
    void kill() override;
};

}  // namespace game::enemy
