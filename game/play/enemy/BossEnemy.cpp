/*
 * Runs the boss: an invisible enemy that carries position, collision and health, plus three
 * sprites (body, mouth and eyes) added to the parts group and moved to follow it every frame.
 * update steers it towards random targets near the right edge, sways it up and down, blinks the
 * eyes and opens the mouth at random. The end of the mouth's open animation fires a volley of
 * bullets from the boss's own group and starts the close. kill and destroy pass on to the three
 * parts.
 */
#include "game/play/enemy/BossEnemy.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "game/play/enemy/BossBullet.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::enemy {

using orb::OrbG;
using orb::OrbSprite;
using orb::util::OrbDestroyUtil;

namespace {
std::shared_ptr<std::vector<int>> frameList(std::vector<int> list) {
    return std::make_shared<std::vector<int>>(std::move(list));
}
// The height of the sway's middle: 350 px above the screen's middle.
double swayMiddle() { return OrbG::height * 0.5 - 350; }
}  // namespace

void BossEnemy::construct(const std::shared_ptr<PartsGroup>& parts) {
    // The boss starts with its left edge on the screen's right edge, at the middle of the sway. It
    // is hidden, so only the parts are seen.
    Enemy::construct(OrbG::width, swayMiddle(), BODY_IMAGE);
    set_visible(false);
    // Under the play state's kill rules this means 100 feathers on death and 200 halo hits to kill
    // it. Touching the player does not kill the boss.
    size = 100;
    health = 200;
    dieOnPlayerHit = false;
    isBoss = true;

    body = OrbSprite::make(x, y, BODY_IMAGE);
    if (parts) parts->add(body);

    mouth = OrbSprite::make(x + MOUTH_X, y + MOUTH_Y);
    mouth->loadGraphic(MOUTH_IMAGE, true, 117, 128);
    // The open animation plays the five frames at 12 per second, and the close plays them in
    // reverse at 24. The callback below sees the end of each one.
    mouth->animation->add("open", frameList({0, 1, 2, 3, 4}), 12, false);
    mouth->animation->add("close", frameList({4, 3, 2, 1, 0}), 24, false);
    // The mouth may outlive the boss in its group: it holds the boss weakly.
    std::weak_ptr<BossEnemy> weakSelf = self<BossEnemy>();
    mouth->animation->finishCallback = [weakSelf](const std::string& name) {
        if (auto boss = weakSelf.lock()) boss->onMouthAnimationFinished(name);
    };
    if (parts) parts->add(mouth);

    eyes = OrbSprite::make(x + EYES_X, y + EYES_Y);
    eyes->loadGraphic(EYES_IMAGE, true, 136, 90);
    eyes->animation->add("blink", frameList({0, 1, 0}), 12, false);
    if (parts) parts->add(eyes);

    maxVelocity->set(100, 100);
    drag->set(200, 200);
}

// Returns a random x between three quarters and half the boss's width in from the right edge.
// Example: a 1280 px screen and a 400 px boss give targets between 980 and 1080.
double BossEnemy::randomTarget() const {
    return OrbG::random->float_(OrbG::width - 0.75 * width, OrbG::width - 0.5 * width);
}

void BossEnemy::update(double elapsed) {
    Enemy::update(elapsed);
    if (!body) return;  // destroyed

    // Each blink schedules the next one 0.75 to 5 s later.
    blinkTimer -= elapsed;
    if (blinkTimer < 0) {
        blinkTimer = OrbG::random->float_(0.75, 5);
        eyes->animation->play("blink");
    }

    // The sway sets y whatever the edge rules did to it.
    walkCycle += elapsed * 0.785;
    // walkCycle grows by 0.785 rad per second, so one full sway lasts about 8 s (2π / 0.785) and
    // spans 70 px either side of the middle.
    set_y(std::cos(walkCycle) * 70 + swayMiddle());

    // A new target is picked every 1 to 3 s, even when the old one has not been reached.
    targetPositionTimer -= elapsed;
    if (targetPositionTimer < 0) {
        targetPosition = randomTarget();
        targetPositionTimer = OrbG::random->float_(1, 3);
    }

    // Drag acts only without acceleration, so once steering the boss never
    // brakes: it overshoots and turns when a target lies behind it.
    if (std::abs(x - targetPosition) < 20) {
        // Within 20 px of the target only the target changes; the acceleration keeps its last sign
        // until the next frame.
        targetPosition = randomTarget();
    } else {
        acceleration->set(targetPosition > x ? 100 : -100, 0);
    }

    // An attack only starts the open animation; the bullets come when it finishes. Attacks start 2
    // to 5 s apart.
    attackTimer -= elapsed;
    if (attackTimer < 0) {
        attacking = true;
        mouth->animation->play("open");
        attackTimer = OrbG::random->float_(2, 5);
    }

    placeParts();
}

// Called last in update, so the parts show the position after the steering and the sway, at fixed
// offsets from the boss.
void BossEnemy::placeParts() {
    body->setPosition(x, y);
    mouth->setPosition(x + MOUTH_X, y + MOUTH_Y);
    eyes->setPosition(x + EYES_X, y + EYES_Y);
}

// attacking tells the end of the open from the end of the close. The open's end starts the close,
// clears the flag and fires; the close's end returns here at once. Bullets are recycled from the
// boss's own group, so with no group none are fired.
void BossEnemy::onMouthAnimationFinished(const std::string&) {
    if (!attacking) return;  // the close has finished
    mouth->animation->play("close");
    attacking = false;
    const EnemyGroupRef home = get_group();
    if (!home) return;
    static const EnemyGroup::Factory makeBullet = [] { return BossBullet::make(); };
    for (int i = 0; i < VOLLEY; ++i) {
        auto bullet = home->recycle<BossBullet>(makeBullet);
        if (!bullet) continue;
        // This centres the bullet on the muzzle point by moving its corner back by half its size.
        bullet->reset(x + MUZZLE_X - bullet->width / 2, y + MUZZLE_Y - bullet->height / 2);
        // Turned up or down by up to 80 degrees from straight left.
        const double a = OrbG::random->float_(-80, 80) * std::numbers::pi / 180;
        const double vx = bullet->velocity->x;
        const double vy = bullet->velocity->y;
        // This rotates reset's (-300, 0) by a. Example: at a = 30° the velocity becomes (-300 cos
        // 30°, -300 sin 30°), about (-260, -150).
        bullet->velocity->set(vx * std::cos(a) - vy * std::sin(a), vx * std::sin(a) + vy * std::cos(a));
    }
}

// The parts are killed with the boss, so they leave play with it.
void BossEnemy::kill() {
    Enemy::kill();
    for (const auto& part : {body, mouth, eyes})
        if (part) part->kill();
}

// The parts are destroyed and their references cleared; the null body is what update's early
// return checks.
void BossEnemy::destroy() {
    Enemy::destroy();
    body = OrbDestroyUtil::destroy(body);
    mouth = OrbDestroyUtil::destroy(mouth);
    eyes = OrbDestroyUtil::destroy(eyes);
}

// The timers, the target and the attacking flag can be read and written by name.
RUNTIME_REGISTRATION(game_play_enemy_BossEnemy) {
    runtime::Type::define<BossEnemy>("enemy.BossEnemy")
        .field("blinkTimer", &BossEnemy::blinkTimer)
        .field("walkCycle", &BossEnemy::walkCycle)
        .field("targetPositionTimer", &BossEnemy::targetPositionTimer)
        .field("targetPosition", &BossEnemy::targetPosition)
        .field("attackTimer", &BossEnemy::attackTimer)
        .field("attacking", &BossEnemy::attacking);
}

}  // namespace game::enemy
