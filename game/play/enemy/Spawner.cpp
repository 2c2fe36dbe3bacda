/*
 * Runs the spawn schedule. Update counts the timer down and asks getNextEnemy, which walks the
 * phase table, draws a maker by weight, recycles that kind from the enemy group and places it.
 * Once no phase applies, the boss is recycled with the parts group. From then on, bossSpawned
 * makes update return at once.
 */
#include "game/play/enemy/Spawner.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "game/play/enemy/DoubleEnemy.h"
#include "game/play/enemy/QuadEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "game/play/enemy/TripleEnemy.h"
#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

using orb::OrbG;

namespace {
// The horizontal speed of every placed enemy in px/s; negative moves left.
constexpr double SPEED = -200;
// The divisor for getBossHealth's share.
constexpr double BOSS_HEALTH = 200;

template <class K>
EnemyRef recycleKind(const EnemyGroupRef& group) {
    // Throwing here lets getNextEnemy's catch skip the phase.
    if (!group) throw std::runtime_error("no enemy group");
    // One factory per kind K, shared by every call for that kind.
    static const EnemyGroup::Factory factory = [] { return K::make(); };
    return group->recycle<K>(factory);
}
}  // namespace

void Spawner::construct(EnemyGroupRef group_, KillCallback callback_, PartsGroupRef bossGroup_) {
    group = std::move(group_);
    bossGroup = std::move(bossGroup_);
    callback = std::move(callback_);
    phases = defaultPhases();
}

std::vector<Spawner::Phase> Spawner::defaultPhases() {
    const Maker single = &Spawner::getSingle;
    const Maker twin = &Spawner::getDouble;
    const Maker triple = &Spawner::getTriple;
    const Maker quad = &Spawner::getQuad;
    // A new kind comes in at half the weight of the older ones; the phase
    // after evens the weights out.
    return {
        {2, {single}, {1}},
        {8, {twin, single}, {1, 2}},
        {15, {twin, single}, {1, 1}},
        {30, {triple, twin, single}, {1, 2, 2}},
        {50, {triple, twin, single}, {1, 1, 1}},
        {80, {quad, triple, twin, single}, {1, 2, 2, 2}},
        {100, {quad, triple, twin, single}, {1, 1, 1, 1}},
        {120, {quad, triple, twin}, {1, 1, 1}},
        {150, {quad, triple}, {1, 1}},
    };
}

EnemyRef Spawner::getSingle(const EnemyGroupRef& group) { return recycleKind<SingleEnemy>(group); }
EnemyRef Spawner::getDouble(const EnemyGroupRef& group) { return recycleKind<DoubleEnemy>(group); }
EnemyRef Spawner::getTriple(const EnemyGroupRef& group) { return recycleKind<TripleEnemy>(group); }
EnemyRef Spawner::getQuad(const EnemyGroupRef& group) { return recycleKind<QuadEnemy>(group); }

void Spawner::update(double elapsed, int progress) {
    if (bossSpawned) return;
    timer -= elapsed;
    // A spawn needs the timer strictly below 0. Starting at 0, the first update with any elapsed
    // time spawns.
    if (!(timer < 0)) return;
    EnemyRef enemy = getNextEnemy(progress);
    if (!enemy) return;
    // The boss, which getNextEnemy returns unplaced, gets its position, speed, callback and group
    // here.
    place(enemy);
    // Wider enemies are followed sooner; an overshoot is not carried over.
    const double r = std::abs(enemy->velocity->x / enemy->width);
    timer = OrbG::random->float_(r, 2 * r);
}

void Spawner::place(const EnemyRef& enemy) {
    if (!enemy) throw std::runtime_error("no enemy to place");
    // The range keeps the whole enemy within the screen's height.
    enemy->set_y(OrbG::random->float_(0, OrbG::height - enemy->height));
    enemy->set_x(OrbG::width);
    enemy->velocity->set(SPEED, 0);
    enemy->killCallback = callback;
    enemy->group = group;
}

EnemyRef Spawner::getNextEnemy(int progress) {
    for (const Phase& phase : phases) {
        // A phase applies while its end is above the progress, or when the end is negative. At
        // progress 10, the phases ending at 2 and 8 are passed over and the one ending at 15 is
        // used.
        if (!(phase.end > progress || phase.end < 0)) continue;
        try {
            Maker maker;
            if (phase.opt.size() == 1) {
                maker = phase.opt[0];
            } else {
                // The draw is weighted by wei. An empty result becomes a null maker, which the
                // next line turns into a skipped phase.
                maker = OrbG::random->getObject(phase.opt, &phase.wei).value_or(nullptr);
            }
            if (!maker) throw std::runtime_error("no maker");
            EnemyRef enemy = maker(group);
            place(enemy);
            return enemy;
        } catch (...) {
            // A broken phase is skipped: the walk goes on with the next one.
        }
    }
    if (!group) return nullptr;
    const PartsGroupRef parts = bossGroup;
    // The factory captures the parts group by value so BossEnemy::make gets it whenever a new boss
    // has to be built.
    boss = group->recycle<BossEnemy>([parts] { return BossEnemy::make(parts); });
    if (!boss) return nullptr;
    boss->killCallback = callback;
    boss->group = group;
    // The flag is set only once a boss exists, so a failed recycle is tried again on the next
    // spawn.
    bossSpawned = true;
    return boss;
}

// For example, 150 health left gives 0.75. It is 0 before any boss exists.
double Spawner::getBossHealth() const { return boss ? boss->health / BOSS_HEALTH : 0; }

RUNTIME_REGISTRATION(game_play_enemy_Spawner) { runtime::Type::define<Spawner>("enemy.Spawner"); }

}  // namespace game::enemy
