// The play state's power and pickups: the power lost at every contact, the
// feathers a dead enemy drops (drawn from the shared generator in their
// order), feathers pulled in within the attract radius and collected by the
// strip behind the player, the boss phase with its bar and waves of
// feathers, and the two cloud layers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "game/play/Cloud.h"
#include "game/play/PlayState.h"
#include "game/play/PowerMeter.h"
#include "game/play/PowerPickup.h"
#include "game/play/enemy/BossEnemy.h"
#include "game/play/enemy/Enemy.h"
#include "game/play/enemy/Spawner.h"
#include "orb/math/OrbRandom.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::PowerPickup;
using game::enemy::Enemy;
using game::enemy::EnemyRef;

class PlayPickups : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        startGame(7);
        p = play();
        spawner = p->enemySpawner;
        p->enemySpawner = nullptr;
        for (const auto& e : p->enemy->members)
            if (e) e->set_exists(false);
    }
    void TearDown() override {
        spawner.reset();
        p.reset();
        PlayFixture::TearDown();
    }
    // A still block in the enemy group over the middle of the player's hit box.
    EnemyRef blockOnPlayer() {
        auto e = Enemy::make();
        p->enemy->add(e);
        e->makeGraphic(20, 20, static_cast<int>(0xFFFF00FFu));
        e->dieOnPlayerHit = false;
        e->setPosition(505, 565);
        e->last->set(505, 565);
        return e;
    }
    // A feather of the state's pickup group, standing still at (x, y).
    std::shared_ptr<PowerPickup> featherAt(double x, double y) {
        auto f = p->pickup->recycle<PowerPickup>([] { return PowerPickup::make(); });
        f->setPosition(x, y);
        f->last->set(x, y);
        f->velocity->set(0, 0);
        f->acceleration->set(0, 0);
        return f;
    }
    int liveFeathers() const {
        int n = 0;
        for (const auto& f : p->pickup->members) n += f && f->exists;
        return n;
    }
    // A copy of the shared generator as it stands now.
    static std::shared_ptr<orb::math::OrbRandom> replay() {
        auto r = orb::math::OrbRandom::make(1);
        r->internalSeed = orb::OrbG::random->internalSeed;
        return r;
    }
    std::shared_ptr<game::PlayState> p;
    std::shared_ptr<game::enemy::Spawner> spawner;
};

TEST_F(PlayPickups, EveryContactCostsAPowerStep) {
    struct Case {
        int before, after, filledAfter;
    };
    // Gauges of 10, 30 and 70 feathers: full at 10, 40 and 110.
    const Case cases[] = {{0, 0, 0},   {7, 0, 0},    {10, 5, 0},  {39, 5, 0},
                          {40, 20, 1}, {110, 55, 2}, {200, 55, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        p->powerMeter->set_value(c.before);
        p->velora->set_power(p->powerMeter->getFilled());
        p->velora->hitTimer = 0;
        p->velora->health = 3;
        auto block = blockOnPlayer();
        step();
        block->kill();
        EXPECT_EQ(p->powerMeter->value, c.after);
        EXPECT_EQ(p->powerMeter->getFilled(), c.filledAfter);
        EXPECT_EQ(p->velora->power, c.filledAfter);
    }
}

TEST_F(PlayPickups, ASecondHitSoonAfterCostsPowerButNoLife) {
    p->powerMeter->set_value(110);
    p->velora->set_power(3);
    auto block = blockOnPlayer();
    step();
    block->kill();
    EXPECT_DOUBLE_EQ(p->velora->health, 2);
    EXPECT_EQ(p->powerMeter->value, 55);
    for (int i = 0; i < 6; ++i) step();
    block = blockOnPlayer();
    step();
    EXPECT_DOUBLE_EQ(p->velora->health, 2);
    EXPECT_EQ(p->powerMeter->value, 20);
    EXPECT_EQ(p->velora->power, 1);
}

TEST_F(PlayPickups, ADeadEnemyDropsOneFeatherPerSizeFromItsMiddle) {
    auto e = Enemy::make();
    p->enemy->add(e);
    e->makeGraphic(100, 60, static_cast<int>(0xFFFFFFFFu));
    e->setPosition(1000, 300);
    e->velocity->set(-250, 0);
    e->size = 3;
    auto r = replay();
    p->onEnemyKill(e);
    EXPECT_EQ(p->score, 30);
    ASSERT_EQ(liveFeathers(), 3);
    for (const auto& f : p->pickup->members) {
        // Per feather: its x, its y, then the throw's direction, speed and angle.
        const double x = 1000 + r->float_(25, 75);
        const double y = 300 + r->float_(15, 45);
        const double direction = r->float_(0, 2 * std::numbers::pi);
        const double speed = r->float_(100, 200);
        const double angle = r->float_(0, 360);
        EXPECT_DOUBLE_EQ(f->x, x);
        EXPECT_DOUBLE_EQ(f->y, y);
        EXPECT_DOUBLE_EQ(f->velocity->x, std::cos(direction) * speed);
        EXPECT_DOUBLE_EQ(f->angle, angle);
        EXPECT_DOUBLE_EQ(f->maxVelocity->x, 250);
    }
    // Collected or not, dead feathers are reused by the next drop.
    for (const auto& f : p->pickup->members) f->kill();
    p->onEnemyKill(e);
    EXPECT_EQ(p->pickup->length, 3);
    EXPECT_EQ(liveFeathers(), 3);
}

TEST_F(PlayPickups, FeathersNearThePlayerAreDrawnInAndCollected) {
    step();  // the boxes take their places around the player at (480, 540)
    // Player's centre (510, 570); a feather's pivot is its middle (19, 11).
    auto near = featherAt(510 + 200 - 19, 570 - 11);
    auto far = featherAt(510 + 300 - 19, 570 - 11);
    const double nearX = near->x;
    step();
    EXPECT_TRUE(near->attractDir.has_value());
    EXPECT_NEAR(*near->attractDir, std::numbers::pi, 1e-9);  // straight to the left
    EXPECT_FALSE(far->attractDir.has_value());
    step();
    EXPECT_LT(near->x, nearX - 5);  // the pull moved it
    EXPECT_FALSE(far->attractDir.has_value());

    // Touching the strip behind the player collects, one point and one feather each.
    const int score = p->score;
    for (int i = 0; i < 10; ++i) {
        auto f = featherAt(480 - 300, 560);
        step();
        EXPECT_FALSE(f->exists);
    }
    EXPECT_EQ(p->score, score + 10);
    EXPECT_EQ(p->powerMeter->value, 10);
    EXPECT_EQ(p->velora->power, 1);  // the tenth filled the first gauge
}

TEST_F(PlayPickups, BossPhaseShowsTheBarAndSendsWavesOfFeathers) {
    p->enemySpawner = spawner;
    // Past every phase: the spawner's next enemy is the boss.
    p->progress = 100000;
    spawner->timer = 0;
    step();
    ASSERT_TRUE(spawner->bossSpawned);
    ASSERT_TRUE(spawner->boss);
    EXPECT_TRUE(p->bossHealthBar[0]->visible);
    EXPECT_TRUE(p->bossHealthBar[1]->visible);
    EXPECT_DOUBLE_EQ(p->bossHealthBar[0]->scale->x, 1);
    EXPECT_NEAR(p->bossPickupTimer, 9 - 1.0 / 60, 1e-9);

    spawner->boss->health = 100;
    step();
    EXPECT_DOUBLE_EQ(p->bossHealthBar[0]->scale->x, 0.5);
    EXPECT_DOUBLE_EQ(p->bossHealthBar[0]->scale->y, 1);

    // The wave when the timer runs out: five feathers from beyond the right edge.
    for (const auto& f : p->pickup->members)
        if (f) f->kill();
    p->bossPickupTimer = 0.001;
    auto r = replay();
    p->update(1.0 / 60);
    const double top = r->float_(0, 980);
    ASSERT_EQ(liveFeathers(), 5);
    for (const auto& f : p->pickup->members) {
        const double x = 1920 + r->float_(0, 100);
        const double y = r->float_(top, top + 100);
        for (int i = 0; i < 3; ++i) r->float_();  // the throw's own draws
        EXPECT_DOUBLE_EQ(f->x, x);
        EXPECT_DOUBLE_EQ(f->y, y);
        EXPECT_DOUBLE_EQ(f->acceleration->x, -200);
        EXPECT_DOUBLE_EQ(f->acceleration->y, 0);
        EXPECT_DOUBLE_EQ(f->maxVelocity->x, 200);
    }
    EXPECT_DOUBLE_EQ(p->bossPickupTimer, r->float_(4, 6));
}

TEST_F(PlayPickups, CloudLayersAlongTheBottom) {
    struct Layer {
        std::shared_ptr<game::PlayState::CloudGroup> group;
        double low, high, speed;
    };
    for (const auto& layer : {Layer{p->cloudBack, 0.4, 0.8, -50}, Layer{p->cloudFront, 0.2, 0.5, -70}}) {
        ASSERT_EQ(layer.group->length, 11);
        for (int i = 0; i < 11; ++i) {
            SCOPED_TRACE(i);
            const auto& c = layer.group->members[static_cast<std::size_t>(i)];
            EXPECT_DOUBLE_EQ(c->velocity->x, layer.speed);
            // Placed at start-up, then moved by the first frame's steps.
            const double x0 = c->x - layer.speed * p->playTime;
            EXPECT_GE(x0, i * 384.0 - 150 - 1e-6);
            EXPECT_LT(x0, i * 384.0 + 150 + 1e-6);
            const double rise = 1080 - c->y;
            EXPECT_GT(rise, c->height * layer.low - 1e-9);
            EXPECT_LE(rise, c->height * layer.high + 1e-9);
        }
    }
}

TEST_F(PlayPickups, CloudsDrawTheirImageAndTintBeforeTheirPlace) {
    // A layer made now, against a replay of the generator: image, tint
    // (red, green, blue), then x and the rise.
    auto r = replay();
    auto layer = p->makeCloudLayer(0.3, 0.6, -10);
    for (int i = 0; i < 11; ++i) {
        const int image = r->int_(0, 8);
        r->int_(-39, 0);
        r->int_(19, 57);
        r->int_(56, 92);
        const double x = r->float_(i * 384.0 - 150, i * 384.0 + 150);
        const auto& c = layer->members[static_cast<std::size_t>(i)];
        const double h = c->height;
        const double y = 1080 - r->float_(h * 0.3, h * 0.6);
        EXPECT_EQ(c->graphic->key,
                  std::optional<std::string>(game::Cloud::CLOUD_SPR[static_cast<std::size_t>(image)]))
            << i;
        EXPECT_DOUBLE_EQ(c->x, x);
        EXPECT_DOUBLE_EQ(c->y, y);
    }
}

}  // namespace
