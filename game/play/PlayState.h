#pragma once
// The game's one full state: one object holds one run. It builds the play
// field (gradient sky, two scrolling star layers, two cloud layers, the groups
// of enemies, boss parts, halos and feather pickups, the player, a particle
// emitter and the heads-up display with the score, the hearts and the boss
// bar), runs the frame rules (overlap tests, damage, scoring, pickups, the
// boss phase) and the run's lifecycle: the start of the run (score token,
// play clock) and, three seconds after its end, the win or game-over screen.
//
// Members are drawn in the order create() adds them. A new run is a new
// PlayState; the engine destroys the old one with every member.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/menus/TitleText.h"
#include "game/play/Cloud.h"
#include "game/play/Halo.h"
#include "game/play/PowerMeter.h"
#include "game/play/PowerPickup.h"
#include "game/play/Velora.h"
#include "game/play/enemy/Enemy.h"
#include "game/play/enemy/Spawner.h"
#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/effects/particles/OrbEmitter.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"

namespace game {

class PlayState : public orb::OrbState {
    ORB_CLASS(PlayState, orb::OrbState)

    using SpriteRef = std::shared_ptr<orb::OrbSprite>;
    using SpriteGroup = orb::group::OrbTypedGroup<orb::OrbSprite>;
    using SpriteGroupRef = std::shared_ptr<SpriteGroup>;
    using CloudGroup = orb::group::OrbTypedGroup<Cloud>;
    using CloudGroupRef = std::shared_ptr<CloudGroup>;
    using PickupGroup = orb::group::OrbTypedGroup<PowerPickup>;

    // The play state's run-wide values start at their defaults; everything
    // else is built by create().
    void construct();

    void create() override;
    void update(double elapsed) override;

    // Starts the run: asks the score server for the run's token, starts the
    // enemies and restarts the play clock.
    void startGame();
    // One star layer of two sprites side by side moving left at velocity;
    // flipped layers show the picture mirrored both ways.
    void makeStarLayer(int velocity, bool flip = false);
    // One cloud layer, added to the state at once: 11 clouds spread along the
    // bottom edge, each raised by a random share (in [low, high)) of its
    // height, all moving at velocity.
    CloudGroupRef makeCloudLayer(double low, double high, double velocity);

    // Overlap handlers: the member of the first group comes first.
    // A halo hits only an enemy that halos can kill, where both have opaque
    // pixels.
    bool onBulletEnemyCheck(const std::shared_ptr<Halo>& halo, const enemy::EnemyRef& target);
    // The halo is used up and the enemy loses one health.
    void onBulletEnemyOverlap(const std::shared_ptr<Halo>& halo, const enemy::EnemyRef& target);
    // Whether an enemy touches the player: the opaque pixels of the hit box
    // (tested although it is never shown) meet the enemy's.
    bool checkPlayerHit(const SpriteRef& hitBox, const enemy::EnemyRef& target);
    // An enemy touches the player: an enemy that dies on contact dies (and
    // scores), the player is hurt (unless still protected by the last hit)
    // and dies with its three boxes at no health left; the hearts show the
    // lives left.
    void onPlayerHit(const SpriteRef& hitBox, const enemy::EnemyRef& target);
    // Whether a pickup is within the attract radius: the distance between the
    // two sprites' pivots, truncated to whole pixels, is below half the
    // attract box's width.
    bool checkPickupRadiusHit(const SpriteRef& attractBox, const SpriteRef& pickup);
    // The pickup flies towards the player in this frame.
    void onPickupRadiusHit(const SpriteRef& attractBox, const std::shared_ptr<PowerPickup>& pickup);
    // The pickup is collected: a point, a feather more on the meter (with
    // the power-up sound when that fills a gauge) and the player's power.
    void onPickup(const SpriteRef& pickupBox, const std::shared_ptr<PowerPickup>& pickup);
    // One wave of five pickups coming in from beyond the right edge in a
    // band 100 pixels high.
    void spawnBossPickup();

    // Every spawned enemy's kill report: progress and score, a burst of
    // particles over the enemy, one feather per unit of its size, and the end
    // of the run when it was the boss.
    void onEnemyKill(const enemy::EnemyRef& killed);

    // True while the title menu is still to be shown: at program start and
    // after a win.
    static bool firstPlay;

    std::vector<SpriteRef> starBg;
    CloudGroupRef cloudBack;
    std::shared_ptr<orb::effects::particles::OrbEmitter> enemyParticles;
    std::shared_ptr<PickupGroup> pickup;
    std::shared_ptr<Velora> velora;
    std::shared_ptr<orb::group::OrbTypedSpriteGroup<orb::OrbSprite>> boss;
    enemy::EnemyGroupRef enemy;
    std::shared_ptr<orb::group::OrbTypedSpriteGroup<Halo>> playerBullet;
    CloudGroupRef cloudFront;
    std::shared_ptr<menu::TitleText> scoreText;
    std::shared_ptr<PowerMeter> powerMeter;
    std::vector<SpriteRef> hearts;
    std::vector<SpriteRef> bossHealthBar;
    SpriteRef attractBox;
    SpriteRef pickupBox;
    SpriteRef hitBox;
    int progress = 0;
    int score = 0;
    double playTime = 0;
    // Null until the run starts.
    std::shared_ptr<enemy::Spawner> enemySpawner;
    bool bossKilled = false;
    bool gameOver = false;
    double gameEndTimer = 3.0;
    double bossPickupTimer = 9.0;
    std::optional<std::string> scoreToken;

private:
    // The steps of create(), in order.
    void addBackground();
    void addEnemyParticles();
    void addPlayerSide();
    void addScoreAndHearts();
    void addBossHealthBar();
    void openTitleOrStart();
};

}  // namespace game
