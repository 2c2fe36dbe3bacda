#pragma once
// An enemy of three joined Singles (239 × 235, worth 3), turned by a random angle, that splits into three
// Singles: the top one moves up, the middle one keeps its speed, the bottom one moves down.
#include "game/play/enemy/Enemy.h"

namespace game::enemy {

class TripleEnemy : public Enemy {
    ORB_CLASS(TripleEnemy, Enemy)

    static constexpr const char* IMAGE = "assets/images/enemy_3.png";

    // 6 health and a random angle in [0, 360) from the shared generator.
    void construct();
    // Back in play with 3 health (fewer than a new one) and a new angle.
    void revive() override;
    // Dies and reports, then splits into Single enemies.
    void kill() override;
};

}  // namespace game::enemy
