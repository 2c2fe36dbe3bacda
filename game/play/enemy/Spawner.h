#pragma once
// Decides which enemy comes next and when. A fixed table of nine phases maps
// the run's kill count (the progress) to the kinds that may appear and their
// weights; each spawn enters just off the right edge at a random height,
// moving left at 200 px/s, and the next one follows after a random interval
// that shrinks with the enemy's width. Past the last phase the boss comes
// once, and the spawner then stays idle for the rest of the run.
//
// The play state makes one per run and owns it.
#include <memory>
#include <vector>

#include "game/play/enemy/BossEnemy.h"
#include "game/play/enemy/Enemy.h"
#include "orb/OrbClass.h"
#include "runtime/Func.h"
#include "runtime/Object.h"

namespace game::enemy {

class Spawner : public runtime::Object {
    ORB_CLASS(Spawner, void)

    using Maker = runtime::Func<EnemyRef(const EnemyGroupRef&)>;
    using PartsGroupRef = std::shared_ptr<BossEnemy::PartsGroup>;

    // One step of the schedule: it applies while the progress is below end
    // (a negative end never ends); the makers are drawn with their weights.
    struct Phase {
        int end = 0;
        std::vector<Maker> opt;
        std::vector<double> wei;
    };

    void construct(EnemyGroupRef group = nullptr, KillCallback callback = nullptr,
                   PartsGroupRef bossGroup = nullptr);

    // Counts the timer down and, once it is below 0, brings in one enemy
    // and starts a fresh interval. Nothing once the boss is out.
    void update(double elapsed, int progress);
    // Takes the next enemy from the first phase the progress falls in (a
    // phase that fails is skipped) and places it; past every phase, the boss.
    EnemyRef getNextEnemy(int progress);
    // The boss's health as a share of its 200 at the start; only once the
    // boss is out (bossSpawned).
    double getBossHealth() const;

    // The makers of the table: each recycles its kind from the group.
    static EnemyRef getSingle(const EnemyGroupRef& group);
    static EnemyRef getDouble(const EnemyGroupRef& group);
    static EnemyRef getTriple(const EnemyGroupRef& group);
    static EnemyRef getQuad(const EnemyGroupRef& group);

    // The schedule the game uses.
    static std::vector<Phase> defaultPhases();

    EnemyGroupRef group;
    PartsGroupRef bossGroup;
    KillCallback callback;
    double timer = 0;
    std::shared_ptr<BossEnemy> boss;
    bool bossSpawned = false;
    std::vector<Phase> phases;

private:
    // Off the right edge at a random height, moving left, reporting to the
    // callback, living in the group.
    void place(const EnemyRef& enemy);
};

}  // namespace game::enemy
