// The play state's frame rules: halos against enemies (killable or not),
// kills worth ten points per unit of size with a burst of particles where
// the enemy was, split children made during the overlap test that take no
// part in it, and the boss's death ending the run.
#include <gtest/gtest.h>

#include <memory>

#include "game/play/Halo.h"
#include "game/play/PlayState.h"
#include "game/play/enemy/Enemy.h"
#include "game/play/enemy/QuadEnemy.h"
#include "game/play/enemy/SingleEnemy.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::Halo;
using game::enemy::Enemy;
using game::enemy::EnemyRef;

class PlayRules : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        startGame();
        p = play();
    }
    void TearDown() override {
        p.reset();
        PlayFixture::TearDown();
    }
    // An enemy of kind K in the state's enemy group, standing still at (x, y),
    // reporting its death to the state as a spawned enemy does.
    template <class K>
    std::shared_ptr<K> enemyAt(double x, double y) {
        auto e = p->enemy->recycle<K>([] { return K::make(); });
        e->group = p->enemy;
        game::PlayState* state = p.get();
        e->killCallback = [state](EnemyRef killed) { state->onEnemyKill(killed); };
        e->setPosition(x, y);
        e->last->set(x, y);
        e->velocity->set(0, 0);
        return e;
    }
    // A halo from the state's halo group, standing still with its middle at (cx, cy).
    std::shared_ptr<Halo> haloAt(double cx, double cy) {
        auto h = p->playerBullet->group->recycle<Halo>([] { return Halo::make(); });
        p->playerBullet->add(h);
        h->setPosition(cx - h->width / 2, cy - h->height / 2);
        h->last->set(h->x, h->y);
        h->velocity->set(0, 0);
        return h;
    }
    int liveEnemies() const {
        int n = 0;
        for (const auto& e : p->enemy->members) n += e && e->exists;
        return n;
    }
    int liveParticles() const {
        int n = 0;
        for (const auto& m : p->enemyParticles->members) n += m && m->exists;
        return n;
    }
    std::shared_ptr<game::PlayState> p;
};

TEST_F(PlayRules, HalosWearAnEnemyDownAndItsDeathScores) {
    auto e = enemyAt<game::enemy::SingleEnemy>(1000, 400);
    ASSERT_DOUBLE_EQ(e->health, 2);
    auto h1 = haloAt(1075, 475);
    step();
    EXPECT_FALSE(h1->exists);
    EXPECT_TRUE(e->alive);
    EXPECT_DOUBLE_EQ(e->health, 1);
    EXPECT_EQ(p->score, 0);
    EXPECT_FALSE(p->enemyParticles->exists);

    auto h2 = haloAt(1075, 475);
    step();
    EXPECT_FALSE(h2->exists);
    EXPECT_FALSE(e->alive);
    EXPECT_EQ(p->progress, 1);
    EXPECT_EQ(p->score, 10);
    // The burst comes from the enemy's box, 40 particles at once.
    EXPECT_DOUBLE_EQ(p->enemyParticles->x, 1000);
    EXPECT_DOUBLE_EQ(p->enemyParticles->y, 400);
    EXPECT_DOUBLE_EQ(p->enemyParticles->width, 151);
    EXPECT_DOUBLE_EQ(p->enemyParticles->height, 151);
    EXPECT_TRUE(p->enemyParticles->exists);
    step();
    EXPECT_EQ(liveParticles(), 40);
    EXPECT_FALSE(p->gameOver);
}

TEST_F(PlayRules, AHaloPassesThroughWhatItCannotKill) {
    auto e = enemyAt<game::enemy::SingleEnemy>(1000, 400);
    e->canKill = false;
    auto h = haloAt(1075, 475);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_TRUE(h->exists);
    EXPECT_DOUBLE_EQ(e->health, 2);
    // A halo beside the enemy, over none of its pixels, hits nothing either.
    e->canKill = true;
    h->setPosition(1300, 475);
    h->last->set(1300, 475);
    step();
    EXPECT_TRUE(h->exists);
    EXPECT_DOUBLE_EQ(e->health, 2);
}

TEST_F(PlayRules, ChildrenSplitDuringTheTestTakeNoPartInIt) {
    auto quad = enemyAt<game::enemy::QuadEnemy>(900, 400);
    quad->health = 1;
    // Several halos over the quad enemy: the first kills it; the four
    // children it leaves in the group during the test are not hit by the others.
    for (int i = 0; i < 3; ++i) haloAt(1000 + i * 10, 500);
    const int before = p->enemy->length;
    step();
    EXPECT_FALSE(quad->alive);
    EXPECT_EQ(p->score, 40);
    EXPECT_EQ(p->progress, 1);
    EXPECT_EQ(liveEnemies(), 4);
    EXPECT_GE(p->enemy->length, before + 3);  // the dead quad's slot may be reused
    for (const auto& c : p->enemy->members) {
        if (!c || !c->exists) continue;
        EXPECT_TRUE(std::dynamic_pointer_cast<game::enemy::SingleEnemy>(c));
        EXPECT_DOUBLE_EQ(c->health, 2);
        EXPECT_TRUE(c->killCallback);
    }
}

TEST_F(PlayRules, TheBossDeathEndsTheRunAsAWin) {
    auto boss = enemyAt<Enemy>(1200, 300);
    boss->makeGraphic(40, 40, static_cast<int>(0xFFFFFFFFu));
    boss->size = 100;
    boss->isBoss = true;
    boss->dieOnPlayerHit = false;
    boss->kill();
    EXPECT_EQ(p->score, 1000);
    EXPECT_TRUE(p->bossKilled);
    EXPECT_TRUE(p->gameOver);
}

}  // namespace
