#include "game/play/enemy/DoubleEnemy.h"

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

using orb::OrbG;

void DoubleEnemy::construct() {
    Enemy::construct(0, 0, IMAGE);
    size = 2;
    health = 4;
    set_angle(OrbG::random->float_(0, 360));
}

void DoubleEnemy::revive() { reviveSplitter(); }

void DoubleEnemy::kill() {
    Enemy::kill();
    // A child strictly below the parent moves down; level counts as above.
    for (const auto& child : makeChildren({{0, -30}, {0, 30}}))
        pushVertically(child, child->y > y ? 200 : -200);
}

RUNTIME_REGISTRATION(game_play_enemy_DoubleEnemy) { runtime::Type::define<DoubleEnemy>("enemy.DoubleEnemy"); }

}  // namespace game::enemy
