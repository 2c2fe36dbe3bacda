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
        // No enemies but the test's own.
        p->enemySpawner = nullptr;
        for (const auto& e : p->enemy->members)
            if (e) e->set_exists(false);
    }
    void TearDown() override {
        p.reset();
        PlayFixture::TearDown();
    }
    // An enemy of kind K in the state's enemy group, standing still at (x, y),
    // reporting its death to the state as a spawned enemy does. It is a free
    // member of exactly that kind, or a new one: a plain Enemy never takes
    // over a free member of a kind the spawner brought (with that kind's
    // size, or its own update).
    template <class K>
    std::shared_ptr<K> enemyAt(double x, double y) {
        auto e = p->enemy->recycle<K>([] { return K::make(); }, true);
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
    // A still block of opaque pixels in the enemy group, over the middle of
    // the player's hit box (which follows the player at (480, 540)).
    EnemyRef blockOnPlayer(bool dies) {
        auto e = enemyAt<Enemy>(505, 565);
        e->makeGraphic(20, 20, static_cast<int>(0xFFFF00FFu));
        e->dieOnPlayerHit = dies;
        return e;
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

TEST_F(PlayRules, PlayerAndBoxesFollowAndARammedEnemyScores) {
    ASSERT_DOUBLE_EQ(p->velora->x, 480);
    ASSERT_DOUBLE_EQ(p->velora->y, 540);
    ASSERT_DOUBLE_EQ(p->velora->health, 3);
    step();
    EXPECT_DOUBLE_EQ(p->hitBox->x, 480);
    EXPECT_DOUBLE_EQ(p->hitBox->y, 540);
    EXPECT_DOUBLE_EQ(p->attractBox->x, 480 + 30 - 240);
    EXPECT_DOUBLE_EQ(p->attractBox->y, 540 + 30 - 240);
    EXPECT_DOUBLE_EQ(p->pickupBox->x, 480 - 386);
    EXPECT_DOUBLE_EQ(p->pickupBox->y, 540);

    auto rammed = blockOnPlayer(true);
    step();
    EXPECT_FALSE(rammed->alive);
    // Ten for the kill and one for its feather, dropped into the pickup
    // strip and collected in the same frame, after the hit took the power.
    EXPECT_EQ(p->score, 11);
    EXPECT_EQ(p->powerMeter->value, 1);
    EXPECT_EQ(p->progress, 1);
    EXPECT_DOUBLE_EQ(p->velora->health, 2);
    EXPECT_TRUE(p->hearts[0]->visible);
    EXPECT_TRUE(p->hearts[1]->visible);
    EXPECT_FALSE(p->hearts[2]->visible);
    EXPECT_FALSE(p->gameOver);
}

TEST_F(PlayRules, ContactHurtsOncePerHitTime) {
    blockOnPlayer(false);
    step();
    EXPECT_DOUBLE_EQ(p->velora->health, 2);
    for (int i = 0; i < 70; ++i) step();  // 1.18 s of contact: still protected
    EXPECT_DOUBLE_EQ(p->velora->health, 2);
    for (int i = 0; i < 10; ++i) step();  // past 1.3 s
    EXPECT_DOUBLE_EQ(p->velora->health, 1);
    EXPECT_FALSE(p->hearts[1]->visible);
    EXPECT_TRUE(p->hearts[0]->visible);
}

TEST_F(PlayRules, TheLastLifeEndsTheRun) {
    p->velora->health = 1;
    blockOnPlayer(false);
    step();
    EXPECT_DOUBLE_EQ(p->velora->health, 0);
    EXPECT_TRUE(p->gameOver);
    EXPECT_FALSE(p->bossKilled);
    for (const auto& dead :
         {std::static_pointer_cast<orb::OrbSprite>(p->velora), p->attractBox, p->pickupBox, p->hitBox})
        EXPECT_FALSE(dead->exists);
    for (const auto& heart : p->hearts) EXPECT_FALSE(heart->visible);
    // The field goes on: a halo still kills, the score still counts.
    auto e = enemyAt<game::enemy::SingleEnemy>(1000, 400);
    e->health = 1;
    haloAt(1075, 475);
    step();
    EXPECT_FALSE(e->alive);
    EXPECT_EQ(p->score, 10);
}

}  // namespace
