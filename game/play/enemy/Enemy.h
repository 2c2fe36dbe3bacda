#pragma once
// The base of everything that flies at the player: the four ordinary kinds,
// the boss and its bullets. An enemy moves with its velocity, bounces off the
// top and bottom of the screen and vanishes (without dying) once it has left
// at the left edge. All enemies of a run live in one group and are reused
// through its recycle; a dead or vanished enemy stays there as a free member.
// Killing an enemy reports it through its kill callback; the kinds that split
// make their children from the same group afterwards.
#include <memory>
#include <vector>

#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/Func.h"

namespace game::enemy {

class Enemy;
using EnemyRef = std::shared_ptr<Enemy>;
using EnemyGroup = orb::group::OrbTypedGroup<Enemy>;
using EnemyGroupRef = std::shared_ptr<EnemyGroup>;
using KillCallback = runtime::Func<void(EnemyRef)>;

class Enemy : public orb::OrbSprite {
    ORB_CLASS(Enemy, orb::OrbSprite)

    static constexpr const char* HIT_SOUND = "assets/sounds/hit.wav";
    static constexpr const char* EXPLOSION_SOUND = "assets/sounds/explosion.wav";

    // The weight and flags take their defaults before the sprite is set up;
    // the hit box is the whole image.
    void construct(double x = 0, double y = 0, const orb::graphics::OrbGraphicAsset& graphic = nullptr);

    // Dies (alive and exists false), then reports to the kill callback.
    void kill() override;
    // Motion and animation, then the edge rules: gone past the left edge,
    // bounced off the top, bounced off the bottom.
    void update(double elapsed) override;
    // Loses health (dying at or below 0), then plays the hit sound while
    // still alive or the explosion sound once dead.
    void hurt(double damage) override;
    void destroy() override;

    // One split child: a Single enemy from this enemy's group, with this
    // enemy's group, kill callback and velocity and a vertical drag of 100,
    // placed at the offset turned by this enemy's angle from this enemy's
    // top-left corner. Null when the enemy belongs to no group.
    EnemyRef makeEnemy(double x, double y);

    // The group, or null once it is gone.
    EnemyGroupRef get_group() const { return group.lock(); }

    // Sorts split children top first. Children whose heights differ by less
    // than half a pixel compare equal, which is not a strict weak order, so
    // this is a stable insertion sort rather than std::sort.
    static void sortByY(std::vector<EnemyRef>& children);

    KillCallback killCallback;
    // Not owning: the group owns its members.
    std::weak_ptr<EnemyGroup> group;
    int size = 1;
    bool dieOnPlayerHit = true;
    bool canKill = true;
    bool isBoss = false;

protected:
    // The kinds that split: makes a child at each offset, in order.
    std::vector<EnemyRef> makeChildren(const std::vector<std::pair<double, double>>& offsets);
    // Adds change to a child's vertical velocity.
    static void pushVertically(const EnemyRef& child, double change);
    // The revive shared by the kinds that split: 3 health and a new angle.
    void reviveSplitter();
};

}  // namespace game::enemy
