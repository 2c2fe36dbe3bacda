#pragma once
// The boss that ends a run: an invisible 989 × 1079 hit target with the body
// image, followed every frame by three visible parts (body, mouth, eyes) that
// live in a parts group of the play state. It sways up and down at the right
// of the screen, steers left and right towards random targets, blinks, and
// every 2 to 5 seconds (the first time after 7) opens its mouth and, once it
// is open, fires a fan of five bullets taken from its enemy group. 200 health,
// worth 100; touching the player does not kill it.
#include <memory>

#include "game/play/enemy/Enemy.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"

namespace game::enemy {

class BossEnemy : public Enemy {
    ORB_CLASS(BossEnemy, Enemy)

    using PartsGroup = orb::group::OrbTypedSpriteGroup<orb::OrbSprite>;
    using SpriteRef = std::shared_ptr<orb::OrbSprite>;

    static constexpr const char* BODY_IMAGE = "assets/images/boss_body.png";
    static constexpr const char* MOUTH_IMAGE = "assets/images/boss_mouth.png";
    static constexpr const char* EYES_IMAGE = "assets/images/boss_eyes.png";
    // Where the parts sit and the bullets leave, from the boss's top-left corner.
    static constexpr double MOUTH_X = 24, MOUTH_Y = 354;
    static constexpr double EYES_X = 18, EYES_Y = 222;
    static constexpr double MUZZLE_X = 69, MUZZLE_Y = 429;
    static constexpr int VOLLEY = 5;

    // Just off the right edge, 350 px above the middle; adds the parts to
    // the group in drawing order: body, mouth, eyes.
    void construct(const std::shared_ptr<PartsGroup>& parts);

    // The enemy's frame, then blink, sway, targets, steering, attack, and
    // the parts follow.
    void update(double elapsed) override;
    // The enemy's kill (the report), then the three parts die.
    void kill() override;
    void destroy() override;

    // The mouth's finish callback: when an attack's opening has finished,
    // closes the mouth and fires the volley.
    void onMouthAnimationFinished(const std::string& name);

    SpriteRef body;
    SpriteRef mouth;
    SpriteRef eyes;
    double blinkTimer = 0;
    double walkCycle = 0;
    double targetPositionTimer = 0;
    double targetPosition = 0;
    double attackTimer = 7;
    bool attacking = false;

private:
    // A new steering target in the band 0.5 to 0.75 of the width from the right edge.
    double randomTarget() const;
    void placeParts();
};

}  // namespace game::enemy
