/*
 * Holds the behaviour every enemy shares. The subclasses' construct calls set the weight and flags
 * here first and then override size and health. Update applies the edge rules after the sprite's
 * motion, and hurt picks its sound from the outcome. The split helpers recycle Single children
 * from the group, copy the parent's links and velocity, and place each one at an offset turned by
 * the parent's angle. The splitting kinds call makeChildren from kill, after Enemy::kill has
 * already reported the parent.
 */
#include "game/play/enemy/Enemy.h"

#include <cmath>
#include <numbers>

#include "game/play/enemy/SingleEnemy.h"
#include "orb/OrbG.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

using orb::OrbG;

// These defaults are set before the sprite is built, and a subclass changes size only after this
// call returns.
void Enemy::construct(double x_, double y_, const orb::graphics::OrbGraphicAsset& graphic) {
    size = 1;
    dieOnPlayerHit = true;
    canKill = true;
    isBoss = false;
    OrbSprite::construct(x_, y_, graphic);
}

void Enemy::kill() {
    OrbSprite::kill();
    if (killCallback) killCallback(self<Enemy>());
}

void Enemy::update(double elapsed) {
    OrbSprite::update(elapsed);
    if (!velocity) return;  // destroyed: nothing left to move
    // Gone at the left: no longer in play but not killed, so nobody is told.
    if (x < -width) set_exists(false);
    // The enemy is clamped back inside and its vertical speed is forced downward, whatever its
    // sign was, so it cannot stick at the edge.
    if (y < 0) {
        set_y(0);
        velocity->set_y(std::abs(velocity->y));
    }
    // The lowest allowed y is the screen height minus the enemy's own height. With a height of
    // 720, a 151-tall Single clamps at 569 and turns upward.
    if (y > OrbG::height - height) {
        set_y(OrbG::height - height);
        velocity->set_y(-std::abs(velocity->y));
    }
}

void Enemy::hurt(double damage) {
    // The kill (callback and split) runs inside, before the sound starts.
    OrbSprite::hurt(damage);
    if (OrbG::sound) OrbG::sound->play(alive ? HIT_SOUND : EXPLOSION_SOUND);
}

void Enemy::destroy() {
    OrbSprite::destroy();
    // With the callback and group link cleared, a destroyed enemy no longer reports, and makeEnemy
    // finds no group to split into.
    killCallback = nullptr;
    group.reset();
}

EnemyRef Enemy::makeEnemy(double offsetX, double offsetY) {
    const EnemyGroupRef home = group.lock();
    if (!home) return nullptr;
    // One factory for every child: recycling then allocates nothing itself.
    static const EnemyGroup::Factory makeSingle = [] { return SingleEnemy::make(); };
    // Null when recycle yields no Single. The split then just gets fewer children.
    EnemyRef child = home->recycle<SingleEnemy>(makeSingle);
    if (!child) return nullptr;
    child->group = group;
    child->killCallback = killCallback;
    child->drag->set(0, 100);
    // Children inherit the parent's velocity; the splitting kind adds its vertical push
    // afterwards.
    child->velocity->set(velocity->x, velocity->y);

    // Degrees are turned into radians for the usual 2D rotation. At 90 degrees the offset (0, -30)
    // becomes (30, 0).
    const double a = angle * std::numbers::pi / 180;
    auto offset = orb::math::OrbPoint::get(offsetX, offsetY);
    const double turnedX = offset->x * std::cos(a) - offset->y * std::sin(a);
    const double turnedY = offset->x * std::sin(a) + offset->y * std::cos(a);
    offset->set(turnedX, turnedY);
    child->set_x(x + offset->x);
    child->set_y(y + offset->y);
    // The point taken with OrbPoint::get is handed back with put once the child's position has
    // been set from it.
    offset->put();
    return child;
}

std::vector<EnemyRef> Enemy::makeChildren(const std::vector<std::pair<double, double>>& offsets) {
    std::vector<EnemyRef> children;
    children.reserve(offsets.size());
    for (const auto& [ox, oy] : offsets)
        if (auto child = makeEnemy(ox, oy)) children.push_back(std::move(child));
    return children;
}

void Enemy::pushVertically(const EnemyRef& child, double change) {
    child->velocity->set(child->velocity->x, child->velocity->y + change);
}

namespace {
// The difference of two heights rounded to a whole number, halves up.
double roundedDifference(double a, double b) { return std::floor(a - b + 0.5); }
}  // namespace

void Enemy::sortByY(std::vector<EnemyRef>& children) {
    for (std::size_t i = 1; i < children.size(); ++i) {
        EnemyRef moving = children[i];
        std::size_t j = i;
        // A child moves up only while the one before it is lower by a rounded difference above 0.
        // With ys 10.6 then 10.3, floor(0.8) is 0 and the order stays. With 12 then 10, floor(2.5)
        // is 2 and they swap.
        while (j > 0 && roundedDifference(children[j - 1]->y, moving->y) > 0) {
            children[j] = children[j - 1];
            --j;
        }
        children[j] = std::move(moving);
    }
}

void Enemy::reviveSplitter() {
    OrbSprite::revive();
    // Health is set after the sprite's revive, so 3 is the value that stays.
    health = 3;
    set_angle(OrbG::random->float_(0, 360));
}

RUNTIME_REGISTRATION(game_play_enemy_Enemy) {
    // The four fields are exposed to the runtime type system under these names.
    runtime::Type::define<Enemy>("enemy.Enemy")
        .field("size", &Enemy::size)
        .field("dieOnPlayerHit", &Enemy::dieOnPlayerHit)
        .field("canKill", &Enemy::canKill)
        .field("isBoss", &Enemy::isBoss);
}

}  // namespace game::enemy
