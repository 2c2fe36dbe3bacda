/*
 * Runs one play of the game. construct resets the run's figures, and create adds the members in
 * drawing order, then either opens the title menu or starts the run. Each update checks four
 * overlaps: halos against enemies, the player against enemies, and the attraction area and pickup
 * strip against pickups. It also wraps the stars and drives the spawner and the boss bar. After
 * gameOver it waits gameEndTimer before opening the win or game-over screen. onEnemyKill, called
 * by the spawner, and the overlap handlers change score, progress, power and health.
 */
#include "game/play/PlayState.h"

#include <cmath>
#include <memory>

#include "game/menus/GameOverSubState.h"
#include "game/menus/InitialSubState.h"
#include "game/menus/WinSubState.h"
#include "game/score/ScoreClient.h"
#include "orb/OrbG.h"
#include "orb/effects/particles/OrbEmitterMode.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbCollision.h"
#include "orb/util/OrbGradient.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game {

using orb::OrbG;
using orb::OrbSprite;
using orb::util::OrbCollision;

namespace {

// An overlap handler of the state, given the two members as their own classes.
template <class A, class B, class F>
auto pairHandler(F f) {
    // A failed cast yields null; the process handlers check both pointers before calling the check
    // methods.
    return [f](std::shared_ptr<orb::OrbObject> a, std::shared_ptr<orb::OrbObject> b) {
        return f(std::dynamic_pointer_cast<A>(a), std::dynamic_pointer_cast<B>(b));
    };
}

constexpr int skyTop = static_cast<int>(0xFF7E09DCu);
constexpr int skyBottom = static_cast<int>(0xFF1C6ED5u);

}  // namespace

RUNTIME_REGISTRATION(game_play_PlayState) { runtime::Type::define<PlayState>("game.play.PlayState"); }

// Static and shared by all plays: true at start and set again after a win, so the title menu comes
// before the first run and after each win.
bool PlayState::firstPlay = true;

void PlayState::construct() {
    progress = 0;
    score = 0;
    playTime = 0;
    bossKilled = false;
    gameOver = false;
    // Three seconds pass between the game ending and the end screen. Boss pickups begin 9 s after
    // the boss appears.
    gameEndTimer = 3.0;
    bossPickupTimer = 9.0;
    scoreToken.reset();
    starBg.clear();
    super::construct();
}

// The members in drawing order: the scenery behind, the particles, the
// player's side, the enemies, the front clouds, then the display on top.
void PlayState::create() {
    super::create();
    addBackground();
    addEnemyParticles();
    addPlayerSide();
    boss = orb::group::OrbTypedSpriteGroup<OrbSprite>::make();
    add(boss);
    enemy = enemy::EnemyGroup::make();
    add(enemy);
    // The front layer is added after the enemies, so it is drawn over them. It is faster than the
    // back layer (-70 against -50) and rises 0.2 to 0.5 of a cloud's height, against 0.4 to 0.8.
    cloudFront = makeCloudLayer(0.2, 0.5, -70);
    addScoreAndHearts();
    addBossHealthBar();
    openTitleOrStart();
}

// The sky gradient, two star layers and the back clouds.
void PlayState::addBackground() {
    auto sky = orb::util::OrbGradient::createGradientOrbSprite(OrbG::width, OrbG::height, {skyTop, skyBottom},
                                                               1, 90, true);
    sky->set_solid(false);
    add(sky);
    makeStarLayer(-30);
    makeStarLayer(-15, true);
    cloudBack = makeCloudLayer(0.4, 0.8, -50);
}

// The burst shown where an enemy dies.
void PlayState::addEnemyParticles() {
    enemyParticles = orb::effects::particles::OrbEmitter::make(0, 0, 0);
    enemyParticles->loadParticles("assets/images/enemy_particle.png", 200, 0);
    enemyParticles->launchMode = orb::effects::particles::OrbEmitterMode::CIRCLE;
    enemyParticles->scale->set(1, 1, 1.5, 1.5, 0, 0, 0, 0);
    enemyParticles->speed->set(100, 300);
    enemyParticles->lifespan->set(0.25, 0.75);
    add(enemyParticles);
}

// The pickups, the player's halos, the player and her three boxes.
void PlayState::addPlayerSide() {
    pickup = PickupGroup::make();
    add(pickup);
    // The pool that the player's fire modes draw their halos from.
    playerBullet = orb::group::OrbTypedSpriteGroup<Halo>::make(0, 0);
    add(playerBullet);

    velora = Velora::make(playerBullet);
    velora->set_x(OrbG::width * 0.25);
    velora->set_y(OrbG::height * 0.5);
    add(velora);

    attractBox = OrbSprite::make();
    // A transparent 480×480 area that update centres on the player, which is why the offset there
    // is 240.
    attractBox->makeGraphic(480, 480, 0x00000000);
    add(attractBox);
    pickupBox = OrbSprite::make();
    pickupBox->makeGraphic(447, 60, 0x00000000);
    add(pickupBox);
    // The boss bullet's picture is also the player's hit shape.
    hitBox = OrbSprite::make(0, 0, "assets/images/boss_bullet.png");
    hitBox->set_visible(false);
    add(hitBox);
}

// The score, the power meter and the three hearts.
void PlayState::addScoreAndHearts() {
    scoreText = menu::TitleText::make(40, 20, "0", 90);
    add(scoreText);
    powerMeter = PowerMeter::make(std::vector<int>{10, 30, 70});
    add(powerMeter);

    hearts.clear();
    for (int i = 0; i < 3; ++i) {
        // The hearts sit 138 apart, centred on the screen: with a width of 1920 they are at x
        // 787.5, 925.5 and 1063.5.
        auto heart = OrbSprite::make(OrbG::width * 0.5 - 172.5 + i * 138, 40, "assets/images/heart.png");
        add(heart);
        hearts.push_back(heart);
    }
}

// The boss's health bar, hidden until the boss comes: a fill and a white
// outline.
void PlayState::addBossHealthBar() {
    bossHealthBar.clear();
    // The bar starts at x 1280 and stops 40 px from the right edge: with a width of 1920 it is 600
    // wide.
    const int barWidth = OrbG::width - 1320;
    auto fill = OrbSprite::make(1280, 40);
    fill->makeGraphic(barWidth, 69);
    // Shrinks towards its left edge as the boss loses health.
    fill->origin->set(0, 0);
    fill->set_visible(false);
    add(fill);
    bossHealthBar.push_back(fill);
    auto outline = OrbSprite::make(1280, 40);
    outline->makeGraphic(barWidth, 69, 0x00000000);
    orb::util::OrbLineStyle line;
    line.color = 0xFFFFFFFFu;
    line.thickness = 6;
    // A 6-px white border drawn on a transparent sprite of the bar's size.
    orb::util::OrbSpriteUtil::drawRect(outline, 0, 0, outline->width, outline->height, 0x00000000, &line);
    outline->set_visible(false);
    add(outline);
    bossHealthBar.push_back(outline);
}

// The first play opens the title menu over the running field and starts the
// run when it closes; later plays start at once.
void PlayState::openTitleOrStart() {
    if (firstPlay) {
        firstPlay = false;
        // The field keeps updating under the title menu; it is switched off again when the end
        // screen opens.
        persistentUpdate = true;
        auto title = menu::InitialSubState::make();
        title->closeCallback = [this] { startGame(); };
        openSubState(title);
    } else {
        startGame();
    }
}

void PlayState::startGame() {
    // The token arrives on the main thread, possibly after this run has been
    // replaced: a reply for a state that is gone is dropped.
    std::weak_ptr<PlayState> weak = self<PlayState>();
    score::ScoreClient::getToken([weak](std::optional<std::string> token) {
        if (auto state = weak.lock()) state->scoreToken = std::move(token);
    });
    // The spawner adds enemies to the enemy group and the boss to the boss group, and it reports
    // each kill to onEnemyKill.
    enemySpawner = enemy::Spawner::make(
        enemy, [this](enemy::EnemyRef killed) { onEnemyKill(killed); }, boss);
    // Time spent on the title menu does not count towards the time bonus.
    playTime = 0;
}

void PlayState::makeStarLayer(int velocity, bool flip) {
    auto first = OrbSprite::make(0, 0, "assets/images/stars.png");
    // The second copy starts where the first ends. update moves a copy that has gone fully off the
    // left edge to x = its width, just behind its partner.
    auto second = OrbSprite::make(first->width, 0, "assets/images/stars.png");
    for (const auto& star : {first, second}) {
        star->velocity->set(velocity, 0);
        star->set_solid(false);
        add(star);
        starBg.push_back(star);
    }
    if (flip) {
        for (const auto& star : {first, second}) {
            // The second layer is flipped both ways, so it does not repeat the first.
            star->set_flipX(true);
            star->set_flipY(true);
        }
    }
}

PlayState::CloudGroupRef PlayState::makeCloudLayer(double low, double high, double velocity) {
    const double W = OrbG::width;
    const double H = OrbG::height;
    auto layer = CloudGroup::make();
    add(layer);
    for (int i = 0; i < 11; ++i) {
        // A new cloud draws its image and tint first; then x, then the rise.
        auto cloud = layer->recycle<Cloud>([] { return Cloud::make(); });
        // Cloud i is placed within 150 px of i × W/5, so the eleven clouds spread from 0 to about
        // twice the width, where Cloud wraps them.
        cloud->set_x(OrbG::random->float_(i * W / 5 - 150, i * W / 5 + 150));
        const double h = cloud->height;
        // A cloud of height 200 with shares 0.2 to 0.5 has its top 40 to 100 px above the bottom
        // edge.
        cloud->set_y(H - OrbG::random->float_(h * low, h * high));
        cloud->velocity->set(velocity, 0);
    }
    return layer;
}

void PlayState::update(double elapsed) {
    super::update(elapsed);
    scoreText->set_text(std::to_string(score));
    playTime += elapsed;
    if (gameOver) {
        gameEndTimer -= elapsed;
        // The field freezes under the end screen, which opens once.
        if (gameEndTimer < 0 && !subState && !_requestedSubState) {
            persistentUpdate = false;
            if (bossKilled) {
                // After a win the next play opens with the title menu.
                firstPlay = true;
                // The player's remaining health is passed as the lives figure.
                openSubState(menu::WinSubState::make(score, velora->health, playTime, scoreToken));
            } else {
                openSubState(menu::GameOverSubState::make());
            }
        }
    }

    // The process handler decides whether a pair counts; only then does the notify handler kill
    // the halo and hurt the enemy.
    OrbG::overlap(playerBullet, enemy, pairHandler<Halo, enemy::Enemy>([this](auto halo, auto target) {
                      onBulletEnemyOverlap(halo, target);
                  }),
                  pairHandler<Halo, enemy::Enemy>([this](auto halo, auto target) {
                      return halo && target && onBulletEnemyCheck(halo, target);
                  }));

    // The hit shape follows the player's top-left corner every step.
    hitBox->set_x(velora->x);
    hitBox->set_y(velora->y);
    OrbG::overlap(
        hitBox, enemy,
        pairHandler<OrbSprite, enemy::Enemy>([this](auto box, auto target) { onPlayerHit(box, target); }),
        pairHandler<OrbSprite, enemy::Enemy>(
            [this](auto box, auto target) { return box && target && checkPlayerHit(box, target); }));

    // The area is centred on the player's centre. The strip starts 386 px left of the player, at
    // the player's y.
    attractBox->setPosition(velora->x + velora->width * 0.5 - 240, velora->y + velora->height * 0.5 - 240);
    pickupBox->setPosition(velora->x - 386, velora->y);
    OrbG::overlap(attractBox, pickup, pairHandler<OrbSprite, PowerPickup>([this](auto box, auto p) {
                      onPickupRadiusHit(box, p);
                  }),
                  pairHandler<OrbSprite, OrbSprite>(
                      [this](auto box, auto p) { return box && p && checkPickupRadiusHit(box, p); }));
    // No process handler: touching the strip collects.
    OrbG::overlap(pickupBox, pickup,
                  pairHandler<OrbSprite, PowerPickup>([this](auto box, auto p) { onPickup(box, p); }));

    // Each star sprite that has left on the left re-enters behind its partner.
    for (const auto& star : starBg)
        if (star->x < -star->width) star->set_x(star->width);

    if (enemySpawner) {
        enemySpawner->update(elapsed, progress);
        if (enemySpawner->bossSpawned) {
            bossHealthBar[0]->set_visible(true);
            // The fill's horizontal scale is set from getBossHealth every step while the boss is
            // present.
            bossHealthBar[0]->scale->set(enemySpawner->getBossHealth(), 1);
            bossHealthBar[1]->set_visible(true);
            // The pickup timer only runs once the boss is present: the first drop comes after 9 s,
            // then one every 4 to 6 s.
            bossPickupTimer -= elapsed;
            if (bossPickupTimer < 0) {
                spawnBossPickup();
                bossPickupTimer = OrbG::random->float_(4, 6);
            }
        }
    }
}

bool PlayState::onBulletEnemyCheck(const std::shared_ptr<Halo>& halo, const enemy::EnemyRef& target) {
    // An enemy with canKill false is never hit. Otherwise a hit needs a pixel-perfect overlap at
    // alpha 255.
    return target->canKill && OrbCollision::pixelPerfectCheck(halo, target, 255);
}

void PlayState::onBulletEnemyOverlap(const std::shared_ptr<Halo>& halo, const enemy::EnemyRef& target) {
    // The halo is killed, which returns it to the pool.
    halo->kill();
    target->hurt(1);
}

bool PlayState::checkPlayerHit(const SpriteRef& hitBox, const enemy::EnemyRef& target) {
    return OrbCollision::pixelPerfectCheck(hitBox, target, 255);
}

void PlayState::onPlayerHit(const SpriteRef&, const enemy::EnemyRef& target) {
    // Its kill report runs at once: ramming an enemy scores it.
    if (target->dieOnPlayerHit) target->kill();
    velora->hurt(1);
    // When the player is no longer alive, her three boxes go with her, so no further overlaps
    // involve her.
    if (!velora->alive) {
        velora->kill();
        attractBox->kill();
        pickupBox->kill();
        hitBox->kill();
        gameOver = true;
    }
    // Every contact costs power, also while the player cannot be hurt.
    const int filled = powerMeter->getFilled();
    // The new value is getQty of the level below the filled count, less 5 per filled level, and it
    // never goes below 0.
    const int kept = powerMeter->getQty(filled - 1) - 5 * filled;
    powerMeter->set_value(kept > 0 ? kept : 0);
    // Power follows the meter's filled count after the loss.
    velora->set_power(powerMeter->getFilled());
    // Heart i stays visible while health is above i: at health 1.5, hearts 0 and 1 show.
    for (std::size_t i = 0; i < hearts.size(); ++i)
        hearts[i]->set_visible(velora->health > static_cast<double>(i));
}

void PlayState::onEnemyKill(const enemy::EnemyRef& killed) {
    progress += 1;
    // Each unit of size is worth 10 points and drops one feather, so a size-3 enemy gives 30
    // points and three feathers.
    score += 10 * killed->size;
    // The emitter takes the dead enemy's rectangle, so the burst starts where it was.
    enemyParticles->x = killed->x;
    enemyParticles->y = killed->y;
    enemyParticles->width = killed->width;
    enemyParticles->height = killed->height;
    enemyParticles->start(true, 1.0, 40);
    for (int i = 0; i < killed->size; ++i) {
        auto feather = pickup->recycle<PowerPickup>([] { return PowerPickup::make(); });
        // x is drawn before y.
        const double fx = killed->x + OrbG::random->float_(killed->width * 0.25, killed->width * 0.75);
        const double fy = killed->y + OrbG::random->float_(killed->height * 0.25, killed->height * 0.75);
        // Each feather starts with the enemy's horizontal velocity.
        feather->emit(fx, fy, killed->velocity->x);
    }
    if (killed->isBoss) {
        // Killing the boss ends the game as a win.
        bossKilled = true;
        gameOver = true;
    }
}

bool PlayState::checkPickupRadiusHit(const SpriteRef& attractBox, const SpriteRef& pickup) {
    const double dx = (attractBox->x + attractBox->origin->x) - (pickup->x + pickup->origin->x);
    const double dy = (attractBox->y + attractBox->origin->y) - (pickup->y + pickup->origin->y);
    // The distance between the two sprites' positions plus origins is made an int and compared
    // with half the area's width, 240.
    const int distance = runtime::toInt(std::sqrt(dx * dx + dy * dy));
    return distance < attractBox->width * 0.5;
}

void PlayState::onPickupRadiusHit(const SpriteRef&, const std::shared_ptr<PowerPickup>& pickup) {
    pickup->attractTo(velora);
}

void PlayState::onPickup(const SpriteRef&, const std::shared_ptr<PowerPickup>& pickup) {
    // Each pickup adds 1 to the score and 1 to the meter.
    score += 1;
    pickup->kill();
    const int before = powerMeter->getFilled();
    powerMeter->set_value(powerMeter->value + 1);
    const int after = powerMeter->getFilled();
    if (OrbG::sound)
        OrbG::sound->play(after > before ? "assets/sounds/powerUp.wav" : "assets/sounds/pickup.wav", 1);
    velora->set_power(after);
}

void PlayState::spawnBossPickup() {
    const double W = OrbG::width;
    // The five feathers share a 100-px band at a random height. They appear up to 100 px beyond
    // the right edge, move left at 200 and speed up leftwards by 200 px per second each second.
    const double top = OrbG::random->float_(0, OrbG::height - 100);
    for (int i = 0; i < 5; ++i) {
        auto feather = pickup->recycle<PowerPickup>([] { return PowerPickup::make(); });
        const double fx = W + OrbG::random->float_(0, 100);
        const double fy = OrbG::random->float_(top, top + 100);
        feather->emit(fx, fy, -200);
        feather->acceleration->set(-200, 0);
    }
}

}  // namespace game
