// The boss: its parts, its sway and steering, the blink and attack timers,
// the volley of five bullets when the mouth has opened, and its death.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "EnemyFixture.h"
#include "game/play/enemy/BossBullet.h"
#include "game/play/enemy/BossEnemy.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"

namespace {

using namespace game::enemy;

// Each test gets its own parts group, made before any boss so the boss can put its body, mouth and
// eyes in it, and destroyed before the enemy fixture tears down.
class BossEnemyTest : public EnemyFixture {
public:
    void SetUp() override {
        EnemyFixture::SetUp();
        parts = BossEnemy::PartsGroup::make();
    }
    void TearDown() override {
        parts->destroy();
        EnemyFixture::TearDown();
    }
    std::shared_ptr<BossEnemy> spawnBoss() {
        // The factory builds the boss into the shared parts group. Setting its group to the enemy
        // group puts its bullets in the same group, where the tests later find them and count its
        // length.
        auto b = group->recycle<BossEnemy>([this] { return BossEnemy::make(parts); });
        b->group = group;
        return b;
    }
    // One frame in the play state's order: the parts, then the enemies.
    void frame(double t = 1.0 / 60) {
        // Parts are updated first, so a mouth animation that finishes this frame is handled before
        // the enemies move.
        parts->update(t);
        group->update(t);
    }
    static std::string playingAnimation(const BossEnemy::SpriteRef& s) {
        auto cur = s->animation->_curAnim;
        // An animation that has finished counts as none, so an empty string means the mouth has
        // closed and stopped.
        return cur && !cur->finished ? cur->name : "";
    }
    std::vector<std::shared_ptr<BossBullet>> bullets() const { return existing<BossBullet>(); }

    std::shared_ptr<BossEnemy::PartsGroup> parts;
};

TEST_F(BossEnemyTest, ConstructionPlacesAnInvisibleTargetAndThreePartsInDrawingOrder) {
    auto boss = spawnBoss();
    EXPECT_DOUBLE_EQ(boss->x, 1920);
    EXPECT_DOUBLE_EQ(boss->y, 190);
    EXPECT_EQ(boss->width, 989);
    EXPECT_EQ(boss->height, 1079);
    EXPECT_FALSE(boss->visible);
    EXPECT_EQ(boss->size, 100);
    EXPECT_DOUBLE_EQ(boss->health, 200);
    EXPECT_FALSE(boss->dieOnPlayerHit);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_TRUE(boss->canKill);
    EXPECT_DOUBLE_EQ(boss->maxVelocity->x, 100);
    EXPECT_DOUBLE_EQ(boss->maxVelocity->y, 100);
    EXPECT_DOUBLE_EQ(boss->drag->x, 200);
    EXPECT_DOUBLE_EQ(boss->drag->y, 200);
    EXPECT_EQ(boss->attackTimer, 7);
    EXPECT_FALSE(boss->attacking);
    // The global generator and the twin started from the same seed, so equal internal seeds mean
    // the constructor drew no numbers.
    EXPECT_EQ(orb::OrbG::random->internalSeed, twin().internalSeed) << "no draws";

    ASSERT_EQ(parts->group->length, 3);
    EXPECT_EQ(parts->group->members[0], boss->body);
    EXPECT_EQ(parts->group->members[1], boss->mouth);
    EXPECT_EQ(parts->group->members[2], boss->eyes);
    struct Part {
        BossEnemy::SpriteRef sprite;
        double x, y, w, h;
        int frames;
    };
    for (const Part& p :
         {Part{boss->body, 1920, 190, 989, 1079, 1}, Part{boss->mouth, 1944, 544, 117, 128, 5},
          Part{boss->eyes, 1938, 412, 136, 90, 2}}) {
        EXPECT_TRUE(p.sprite->visible);
        EXPECT_DOUBLE_EQ(p.sprite->x, p.x);
        EXPECT_DOUBLE_EQ(p.sprite->y, p.y);
        EXPECT_EQ(p.sprite->frameWidth, p.w);
        EXPECT_EQ(p.sprite->frameHeight, p.h);
        EXPECT_EQ(p.sprite->numFrames, p.frames);
    }
    auto open = boss->mouth->animation->getByName("open");
    auto close = boss->mouth->animation->getByName("close");
    auto blink = boss->eyes->animation->getByName("blink");
    ASSERT_TRUE(open && close && blink);
    EXPECT_EQ(*open->frames, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(*close->frames, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(*blink->frames, (std::vector<int>{0, 1, 0}));
    EXPECT_DOUBLE_EQ(open->frameRate, 12);
    EXPECT_DOUBLE_EQ(close->frameRate, 24);
    EXPECT_DOUBLE_EQ(blink->frameRate, 12);
    EXPECT_FALSE(open->looped || close->looped || blink->looped);
}

TEST_F(BossEnemyTest, TheFirstUpdateBlinksAndPicksATargetInItsDrawOrder) {
    auto boss = spawnBoss();
    const double t = 1.0 / 60;
    frame(t);
    // The draws come in this order: the blink timer, then a target in 1920 − 0.75 · 989 = 1178.25
    // up to 1920 − 0.5 · 989 = 1425.5, then the target timer.
    const double blinkTimer = twin().float_(0.75, 5);
    const double target = twin().float_(1920 - 0.75 * 989, 1920 - 0.5 * 989);
    const double targetTimer = twin().float_(1, 3);
    EXPECT_DOUBLE_EQ(boss->blinkTimer, blinkTimer);
    EXPECT_DOUBLE_EQ(boss->targetPosition, target);
    EXPECT_DOUBLE_EQ(boss->targetPositionTimer, targetTimer);
    EXPECT_EQ(orb::OrbG::random->internalSeed, twin().internalSeed) << "three draws";
    EXPECT_GE(target, 1178.25);
    EXPECT_LT(target, 1425.5);
    EXPECT_EQ(playingAnimation(boss->eyes), "blink");
    // The boss starts at x 1920, to the right of any target, so it accelerates left at its full
    // 100.
    EXPECT_DOUBLE_EQ(boss->acceleration->x, -100) << "the target lies to the left";
    EXPECT_DOUBLE_EQ(boss->attackTimer, 7 - t);
    // The sway sets y directly to cos(elapsed · 0.785) · 70 + 190; after one step it is just under
    // 260.
    EXPECT_DOUBLE_EQ(boss->y, std::cos(t * 0.785) * 70 + 190);
    // The offsets match the construction: mouth 1944 = 1920 + 24 and 544 = 190 + 354, eyes 1938 =
    // 1920 + 18 and 412 = 190 + 222. The body sits on the boss.
    EXPECT_DOUBLE_EQ(boss->mouth->x, boss->x + 24);
    EXPECT_DOUBLE_EQ(boss->mouth->y, boss->y + 354);
    EXPECT_DOUBLE_EQ(boss->eyes->x, boss->x + 18);
    EXPECT_DOUBLE_EQ(boss->eyes->y, boss->y + 222);
    EXPECT_DOUBLE_EQ(boss->body->x, boss->x);
    EXPECT_DOUBLE_EQ(boss->body->y, boss->y);
}

TEST_F(BossEnemyTest, SwaysBetween120And260WhateverTheEdgeRulesDo) {
    auto boss = spawnBoss();
    boss->velocity->set(-200, 0);
    double cycle = 0;
    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 8 * 60; ++i) {
        frame();
        // The phase grows by elapsed time · 0.785, and y is checked against it exactly each frame
        // whatever x does. Eight seconds give 6.28 rad, about one full cosine period, so both
        // extremes, 120 and 260, are reached.
        cycle += 1.0 / 60 * 0.785;
        ASSERT_DOUBLE_EQ(boss->y, std::cos(cycle) * 70 + 190) << "step " << i;
        lowest = std::min(lowest, boss->y);
        highest = std::max(highest, boss->y);
        ASSERT_LE(std::abs(boss->velocity->x), 100) << "the speed limit holds";
    }
    EXPECT_NEAR(lowest, 120, 0.1);
    EXPECT_NEAR(highest, 260, 0.1);
}

TEST_F(BossEnemyTest, SteersTowardsItsTargetsWithoutBraking) {
    auto boss = spawnBoss();
    boss->velocity->set(-200, 0);
    frame();
    // The starting speed of 200 is cut to the 100 limit on the first frame.
    EXPECT_DOUBLE_EQ(boss->velocity->x, -100) << "the spawner's speed is cut to the limit";
    // Close enough: a new target, the acceleration stays.
    boss->setPosition(1300, boss->y);
    boss->targetPosition = 1310;
    boss->targetPositionTimer = 10;
    boss->acceleration->set(-100, 0);
    reseed(7);
    // With long blink and target timers, neither can draw a number first, so the one draw after
    // reseed(7) is the new target, chosen only because 1300 is close to 1310.
    boss->blinkTimer = 10;
    frame();
    const double moved = boss->x;
    EXPECT_DOUBLE_EQ(boss->targetPosition, twin().float_(1178.25, 1425.5));
    EXPECT_DOUBLE_EQ(boss->acceleration->x, -100);
    // The acceleration is kept, not braked, and the speed is already at the limit, so the boss
    // moves 100/60 px left in the frame.
    EXPECT_NEAR(moved, 1300 - 100.0 / 60, 1e-6);
    // A target behind: accelerate towards it.
    boss->targetPosition = moved + 100;
    frame();
    EXPECT_DOUBLE_EQ(boss->acceleration->x, 100);
    // Over many seconds it stays within reach of its band.
    for (int i = 0; i < 60 * 60; ++i) frame();
    EXPECT_GT(boss->x, 1000);
    EXPECT_LT(boss->x, 1700);
}

TEST_F(BossEnemyTest, AVolleyIsFiveGrowingBulletsFromTheMouthInARandomFan) {
    auto boss = spawnBoss();
    boss->setPosition(1300, 200);
    boss->attacking = true;
    reseed(11);
    // Calling the handler with "open" while attacking fires the volley straight away, clears the
    // attack flag and starts the mouth closing.
    boss->onMouthAnimationFinished("open");
    EXPECT_FALSE(boss->attacking);
    EXPECT_EQ(playingAnimation(boss->mouth), "close");
    auto shots = bullets();
    ASSERT_EQ(shots.size(), 5u);
    for (const auto& b : shots) {
        // Each bullet takes one draw in order: an angle from -80 to 80 degrees, turned into
        // radians.
        const double a = twin().float_(-80, 80) * std::numbers::pi / 180;
        // The bullets start at mouth-relative points, x + 69 and y + 429, moved back by half of
        // the 71-px bullet, for example 1300 + 69 − 35.5 = 1333.5.
        EXPECT_DOUBLE_EQ(b->x, 1300 + 69 - 35.5);
        EXPECT_DOUBLE_EQ(b->y, 200 + 429 - 35.5);
        // Speed is 300 along the negated angle, so the fan always leads left and spreads up and
        // down.
        EXPECT_DOUBLE_EQ(b->velocity->x, -300 * std::cos(a));
        EXPECT_DOUBLE_EQ(b->velocity->y, -300 * std::sin(a));
        EXPECT_DOUBLE_EQ(b->scale->x, 0);
        EXPECT_DOUBLE_EQ(b->health, 1);
        EXPECT_FALSE(b->canKill);
        EXPECT_TRUE(b->dieOnPlayerHit);
        EXPECT_FALSE(b->killCallback);
    }
    // The close finishing fires nothing.
    boss->onMouthAnimationFinished("close");
    EXPECT_EQ(bullets().size(), 5u);
}

TEST_F(BossEnemyTest, TheFirstVolleyComesSevenSecondsAfterTheSpawnPlusTheOpening) {
    auto boss = spawnBoss();
    int attackStep = -1, volleyStep = -1, closedStep = -1;
    // The loop stops as soon as the mouth has closed after the volley, or after nine seconds.
    for (int i = 1; i <= 9 * 60 && closedStep < 0; ++i) {
        frame();
        if (attackStep < 0 && boss->attacking) attackStep = i;
        if (volleyStep < 0 && !bullets().empty()) volleyStep = i;
        if (volleyStep > 0 && closedStep < 0 && playingAnimation(boss->mouth).empty()) closedStep = i;
    }
    // The attack starts when the seven-second timer runs out, about 420 frames.
    EXPECT_NEAR(attackStep, 7 * 60, 1);
    // "open": five frames at 12 a second; "close": five at 24.
    EXPECT_NEAR(volleyStep - attackStep, 25, 1);
    // Five frames at 24 a second take about 0.21 s, close to 13 frames.
    EXPECT_NEAR(closedStep - volleyStep, 13, 1);
    EXPECT_EQ(bullets().size(), 5u);
    EXPECT_FALSE(boss->attacking);
    EXPECT_EQ(boss->mouth->animation->frameIndex, 0);
    // The next timer is set somewhere from 2 to under 5 s; the lower bound allows for the roughly
    // 40 frames that may have passed since it was set.
    EXPECT_GE(boss->attackTimer, 2 - 40.0 / 60);
    EXPECT_LT(boss->attackTimer, 5);
}

TEST_F(BossEnemyTest, BulletsGrowToFullSizeInHalfASecondAndBounceOffTheEdges) {
    auto bullet = group->recycle<BossBullet>([] { return BossBullet::make(); });
    bullet->reset(800, 10);
    // At 1.2 rad the bullet climbs steeply from y 10, so a step of 0.1 s would carry it above the
    // top.
    bullet->velocity->set(-300 * std::cos(1.2), -300 * std::sin(1.2));  // steeply up
    group->update(0.1);
    // The bullet grows at 2 per second, 0.2 after 0.1 s, and reaches 1 after 0.5 s; it is checked
    // again after five more steps.
    EXPECT_DOUBLE_EQ(bullet->scale->x, 0.2);
    EXPECT_DOUBLE_EQ(bullet->scale->y, 0.2);
    EXPECT_DOUBLE_EQ(bullet->y, 0) << "raised back to the top";
    EXPECT_DOUBLE_EQ(bullet->velocity->y, 300 * std::sin(1.2)) << "reflected downwards";
    for (int i = 0; i < 5; ++i) group->update(0.1);
    EXPECT_DOUBLE_EQ(bullet->scale->x, 1);
    EXPECT_DOUBLE_EQ(bullet->width, 71) << "the hit box never changes";
}

TEST_F(BossEnemyTest, BulletsLeaveAtTheLeftAndAreReusedByTheNextVolley) {
    auto boss = spawnBoss();
    boss->setPosition(1300, 200);
    boss->attacking = true;
    boss->onMouthAnimationFinished("open");
    auto first = bullets();
    // At x -80 the bullet is more than its 71 px width past the left edge, so one enemy update
    // removes all five.
    for (const auto& b : first) b->setPosition(-80, 500);
    group->update(1.0 / 60);
    EXPECT_TRUE(bullets().empty());
    boss->attacking = true;
    boss->onMouthAnimationFinished("open");
    EXPECT_EQ(bullets(), first) << "the same five, revived";
    // The group holds the boss and its five bullets: the second volley reused the dead ones
    // instead of adding more.
    EXPECT_EQ(group->length, 6);
}

TEST_F(BossEnemyTest, DeathReportsOnceKillsThePartsAndLeavesBulletsFlying) {
    auto boss = spawnBoss();
    std::vector<EnemyRef> killed;
    boss->killCallback = [&killed](EnemyRef e) { killed.push_back(e); };
    boss->attacking = true;
    boss->onMouthAnimationFinished("open");
    // 199 hits of 1 take health from 200 to 1; the boss stays alive and nothing is reported.
    for (int i = 0; i < 199; ++i) boss->hurt(1);
    EXPECT_TRUE(boss->alive);
    EXPECT_TRUE(killed.empty());
    // The 200th hit kills the boss, reports it once through the kill callback and kills its three
    // parts, but its bullets keep flying.
    boss->hurt(1);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], boss);
    EXPECT_FALSE(boss->exists);
    for (const auto& part : {boss->body, boss->mouth, boss->eyes}) {
        EXPECT_FALSE(part->exists);
        EXPECT_FALSE(part->alive);
    }
    EXPECT_EQ(bullets().size(), 5u);
    EXPECT_EQ(group->length, 6) << "the boss does not split";
}

TEST_F(BossEnemyTest, ABulletThatTouchesThePlayerDiesSilentlyForTheRun) {
    auto bullet = group->recycle<BossBullet>([] { return BossBullet::make(); });
    bullet->reset(800, 400);
    // kill() alone takes the bullet out: it no longer exists and is no longer alive.
    bullet->kill();
    EXPECT_FALSE(bullet->exists);
    EXPECT_FALSE(bullet->alive);
    bullet->hurt(1);  // a dead one hurt again changes nothing but health
    EXPECT_FALSE(bullet->exists);
}

}  // namespace
