#pragma once
// The boss's bullet: a 71 × 71 orb fired in fans of five. Halos pass through
// it (canKill false); it dies when it touches the player and reports to
// nobody. Fired from its centre at 300 px/s, it grows from nothing to full
// size in half a second, bounces off the top and bottom like any enemy and is
// reused from the enemy group once it has left at the left or died.
#include "game/play/enemy/Enemy.h"

namespace game::enemy {

class BossBullet : public Enemy {
    ORB_CLASS(BossBullet, Enemy)

    static constexpr const char* IMAGE = "assets/images/boss_bullet.png";

    void construct();
    // Back in play at (x, y), unscaled (invisible), with 1 health and a
    // velocity of (-300, 0).
    void reset(double x, double y) override;
    // The enemy's frame, then the growth by twice the elapsed time.
    void update(double elapsed) override;
};

}  // namespace game::enemy
