#pragma once
// An enemy of two joined Singles (153 × 207, worth 2), turned by a random angle, that splits into two
// Singles: the one below its parent moves down, the other up.
#include "game/play/enemy/Enemy.h"

namespace game::enemy {

class DoubleEnemy : public Enemy {
    ORB_CLASS(DoubleEnemy, Enemy)

    static constexpr const char* IMAGE = "assets/images/enemy_2.png";

    // 4 health and a random angle in [0, 360) from the shared generator.
    void construct();
    // Back in play with 3 health (fewer than a new one) and a new angle.
    void revive() override;
    // Dies and reports, then splits into Single enemies.
    void kill() override;
};

}  // namespace game::enemy
