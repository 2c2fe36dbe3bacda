/*
 * Builds the boss bullet on the enemy class: halos cannot kill it, reset readies a recycled bullet
 * for flight, and update grows it back to full scale.
 */
#include "game/play/enemy/BossBullet.h"

#include <algorithm>

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

void BossBullet::construct() {
    Enemy::construct(0, 0, IMAGE);
    canKill = false;
}

void BossBullet::reset(double x_, double y_) {
    Enemy::reset(x_, y_);
    scale->set(0, 0);
    health = 1;
    velocity->set(-300, 0);
}

void BossBullet::update(double elapsed) {
    Enemy::update(elapsed);
    if (scale->x < 1) {
        // Example: from 0, the bullet reaches 1 after 0.5 s, and min stops it there.
        const double s = std::min(scale->x + 2 * elapsed, 1.0);
        scale->set(s, s);
    }
}

RUNTIME_REGISTRATION(game_play_enemy_BossBullet) { runtime::Type::define<BossBullet>("enemy.BossBullet"); }

}  // namespace game::enemy
