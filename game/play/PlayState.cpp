#include "game/play/PlayState.h"

#include <cmath>
#include <memory>

#include "game/score/ScoreClient.h"
#include "orb/OrbG.h"
#include "orb/effects/particles/OrbEmitterMode.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbCollision.h"
#include "orb/util/OrbGradient.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Int.h"
#include "runtime/Type.h"

namespace game {

using orb::OrbG;
using orb::OrbSprite;
using orb::util::OrbCollision;

namespace {

const bool registered = (runtime::Type::define<PlayState>("game.play.PlayState"), true);

// An overlap handler of the state, given the two members as their own classes.
template <class A, class B, class F>
auto pairHandler(F f) {
    return [f](std::shared_ptr<orb::OrbObject> a, std::shared_ptr<orb::OrbObject> b) {
        return f(std::dynamic_pointer_cast<A>(a), std::dynamic_pointer_cast<B>(b));
    };
}

constexpr int skyTop = static_cast<int>(0xFF7E09DCu);
constexpr int skyBottom = static_cast<int>(0xFF1C6ED5u);

}  // namespace

bool PlayState::firstPlay = true;

void PlayState::construct() {
    progress = 0;
    score = 0;
    playTime = 0;
    bossKilled = false;
    gameOver = false;
    gameEndTimer = 3.0;
    bossPickupTimer = 9.0;
    scoreToken.reset();
    starBg.clear();
    super::construct();
}

void PlayState::create() {
    super::create();
    const double W = OrbG::width;

    auto sky = orb::util::OrbGradient::createGradientOrbSprite(OrbG::width, OrbG::height, {skyTop, skyBottom},
                                                               1, 90, true);
    sky->set_solid(false);
    add(sky);

    makeStarLayer(-30);
    makeStarLayer(-15, true);

    cloudBack = makeCloudLayer(0.4, 0.8, -50);

    enemyParticles = orb::effects::particles::OrbEmitter::make(0, 0, 0);
    enemyParticles->loadParticles("assets/images/enemy_particle.png", 200, 0);
    enemyParticles->launchMode = orb::effects::particles::OrbEmitterMode::CIRCLE;
    enemyParticles->scale->set(1, 1, 1.5, 1.5, 0, 0, 0, 0);
    enemyParticles->speed->set(100, 300);
    enemyParticles->lifespan->set(0.25, 0.75);
    add(enemyParticles);

    pickup = SpriteGroup::make();
    add(pickup);
    playerBullet = orb::group::OrbTypedSpriteGroup<Halo>::make(0, 0);
    add(playerBullet);

    velora = Velora::make(playerBullet);
    velora->set_x(W * 0.25);
    velora->set_y(OrbG::height * 0.5);
    add(velora);

    attractBox = OrbSprite::make();
    attractBox->makeGraphic(480, 480, 0x00000000);
    add(attractBox);
    pickupBox = OrbSprite::make();
    pickupBox->makeGraphic(447, 60, 0x00000000);
    add(pickupBox);
    // The boss bullet's picture is also the player's hit shape.
    hitBox = OrbSprite::make(0, 0, "assets/images/boss_bullet.png");
    hitBox->set_visible(false);
    add(hitBox);

    boss = orb::group::OrbTypedSpriteGroup<OrbSprite>::make();
    add(boss);
    enemy = enemy::EnemyGroup::make();
    add(enemy);

    cloudFront = makeCloudLayer(0.2, 0.5, -70);

    hearts.clear();
    for (int i = 0; i < 3; ++i) {
        auto heart = OrbSprite::make(W * 0.5 - 172.5 + i * 138, 40, "assets/images/heart.png");
        add(heart);
        hearts.push_back(heart);
    }

    bossHealthBar.clear();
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
    orb::util::OrbSpriteUtil::drawRect(outline, 0, 0, outline->width, outline->height, 0x00000000, &line);
    outline->set_visible(false);
    add(outline);
    bossHealthBar.push_back(outline);

    startGame();
}

void PlayState::startGame() {
    // The token arrives on the main thread, possibly after this run has been
    // replaced: a reply for a state that is gone is dropped.
    std::weak_ptr<PlayState> weak = self<PlayState>();
    score::ScoreClient::getToken([weak](std::optional<std::string> token) {
        if (auto state = weak.lock()) state->scoreToken = std::move(token);
    });
    playTime = 0;
}

void PlayState::makeStarLayer(int velocity, bool flip) {
    auto first = OrbSprite::make(0, 0, "assets/images/stars.png");
    auto second = OrbSprite::make(first->width, 0, "assets/images/stars.png");
    for (const auto& star : {first, second}) {
        star->velocity->set(velocity, 0);
        star->set_solid(false);
        add(star);
        starBg.push_back(star);
    }
    if (flip) {
        for (const auto& star : {first, second}) {
            star->set_flipX(true);
            star->set_flipY(true);
        }
    }
}

PlayState::SpriteGroupRef PlayState::makeCloudLayer(double low, double high, double velocity) {
    auto layer = SpriteGroup::make();
    add(layer);
    (void)low;
    (void)high;
    (void)velocity;
    return layer;
}

void PlayState::update(double elapsed) {
    super::update(elapsed);
    playTime += elapsed;

    OrbG::overlap(playerBullet, enemy, pairHandler<Halo, enemy::Enemy>([this](auto halo, auto target) {
                      onBulletEnemyOverlap(halo, target);
                  }),
                  pairHandler<Halo, enemy::Enemy>([this](auto halo, auto target) {
                      return halo && target && onBulletEnemyCheck(halo, target);
                  }));

    hitBox->set_x(velora->x);
    hitBox->set_y(velora->y);
    OrbG::overlap(
        hitBox, enemy,
        pairHandler<OrbSprite, enemy::Enemy>([this](auto box, auto target) { onPlayerHit(box, target); }),
        pairHandler<OrbSprite, enemy::Enemy>(
            [this](auto box, auto target) { return box && target && checkPlayerHit(box, target); }));

    attractBox->setPosition(velora->x + velora->width * 0.5 - 240, velora->y + velora->height * 0.5 - 240);
    pickupBox->setPosition(velora->x - 386, velora->y);

    // Each star sprite that has left on the left re-enters behind its partner.
    for (const auto& star : starBg)
        if (star->x < -star->width) star->set_x(star->width);
}

bool PlayState::onBulletEnemyCheck(const std::shared_ptr<Halo>& halo, const enemy::EnemyRef& target) {
    return target->canKill && OrbCollision::pixelPerfectCheck(halo, target, 255);
}

void PlayState::onBulletEnemyOverlap(const std::shared_ptr<Halo>& halo, const enemy::EnemyRef& target) {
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
    if (!velora->alive) {
        velora->kill();
        attractBox->kill();
        pickupBox->kill();
        hitBox->kill();
        gameOver = true;
    }
    for (std::size_t i = 0; i < hearts.size(); ++i)
        hearts[i]->set_visible(velora->health > static_cast<double>(i));
}

void PlayState::onEnemyKill(const enemy::EnemyRef& killed) {
    progress += 1;
    score += 10 * killed->size;
    enemyParticles->x = killed->x;
    enemyParticles->y = killed->y;
    enemyParticles->width = killed->width;
    enemyParticles->height = killed->height;
    enemyParticles->start(true, 1.0, 40);
    if (killed->isBoss) {
        bossKilled = true;
        gameOver = true;
    }
}

bool PlayState::checkPickupRadiusHit(const SpriteRef& attractBox, const SpriteRef& pickup) {
    const double dx = (attractBox->x + attractBox->origin->x) - (pickup->x + pickup->origin->x);
    const double dy = (attractBox->y + attractBox->origin->y) - (pickup->y + pickup->origin->y);
    const int distance = runtime::toInt(std::sqrt(dx * dx + dy * dy));
    return distance < attractBox->width * 0.5;
}

}  // namespace game
