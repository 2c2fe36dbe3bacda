/*
 * Builds the basic enemy with size 1 and 2 health, and gives a recycled one its 2 health back.
 */
#include "game/play/enemy/SingleEnemy.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

void SingleEnemy::construct() {
    Enemy::construct(0, 0, IMAGE);
    size = 1;
    health = 2;
}

void SingleEnemy::revive() {
    Enemy::revive();
    health = 2;
}

RUNTIME_REGISTRATION(game_play_enemy_SingleEnemy) { runtime::Type::define<SingleEnemy>("enemy.SingleEnemy"); }

}  // namespace game::enemy
