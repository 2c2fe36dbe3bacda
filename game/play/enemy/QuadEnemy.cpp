/*
 * Builds the four-part enemy with size 4 and 8 health, revives it through the shared splitter
 * revive, and on kill reports first and then splits into Singles.
 */
#include "game/play/enemy/QuadEnemy.h"

#include <cstddef>
#include <iterator>

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

using orb::OrbG;

void QuadEnemy::construct() {
    Enemy::construct(0, 0, IMAGE);
    size = 4;
    health = 8;
    set_angle(OrbG::random->float_(0, 360));
}

void QuadEnemy::revive() { reviveSplitter(); }

void QuadEnemy::kill() {
    Enemy::kill();
    // The turned pattern may put any child on top: the speeds go by height.
    auto children = makeChildren({{-59, -48}, {56, -24}, {-43, 35}, {44, 44}});
    // At angle 0 the offset ys are -48, -24, 35 and 44, already in order. At 180 degrees the order
    // is reversed.
    sortByY(children);
    static constexpr double change[] = {-200, -100, 100, 200};
    // If fewer than four children were made, the ones that exist take the speeds from the top of
    // the list.
    for (std::size_t i = 0; i < children.size() && i < std::size(change); ++i)
        pushVertically(children[i], change[i]);
}

RUNTIME_REGISTRATION(game_play_enemy_QuadEnemy) { runtime::Type::define<QuadEnemy>("enemy.QuadEnemy"); }

}  // namespace game::enemy
