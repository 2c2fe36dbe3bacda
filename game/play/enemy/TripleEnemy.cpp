/*
 * Builds the three-part enemy with size 3 and 6 health, revives it through the shared splitter
 * revive, and on kill reports first and then splits into Singles.
 */
#include "game/play/enemy/TripleEnemy.h"

#include <cstddef>
#include <iterator>

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

using orb::OrbG;

void TripleEnemy::construct() {
    Enemy::construct(0, 0, IMAGE);
    size = 3;
    health = 6;
    set_angle(OrbG::random->float_(0, 360));
}

void TripleEnemy::revive() { reviveSplitter(); }

void TripleEnemy::kill() {
    Enemy::kill();
    // The turned pattern may put any child on top: the speeds go by height.
    auto children = makeChildren({{-2, -54}, {-48, 45}, {47, 13}});
    // At angle 0 the offset ys are -54, 45 and 13, so the child at (47, 13) becomes the middle
    // one.
    sortByY(children);
    static constexpr double change[] = {-200, 0, 200};
    // If a child could not be made, the ones left take the speeds from the top of the list.
    for (std::size_t i = 0; i < children.size() && i < std::size(change); ++i)
        pushVertically(children[i], change[i]);
}

RUNTIME_REGISTRATION(game_play_enemy_TripleEnemy) { runtime::Type::define<TripleEnemy>("enemy.TripleEnemy"); }

}  // namespace game::enemy
