#pragma once
// The player's character: an animated sprite that flies over the left part of
// the play field and fires halos to the right. It owns its input bindings,
// six actions (up, down, left, right, shoot from keys, pad buttons and touch;
// move from the sticks and touch motion) in an action manager that the engine
// updates every step before the state, and it owns the fire mode of its
// power level. After a hit it flickers and cannot be hurt for 1.3 seconds.
#include <memory>

#include "game/play/AbstractFireMode.h"
#include "game/play/Halo.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"

namespace orb::input::actions {
class OrbActionAnalog;
class OrbActionDigital;
class OrbActionManager;
}  // namespace orb::input::actions

namespace game {

class Velora : public orb::OrbSprite {
    ORB_CLASS(Velora, orb::OrbSprite)

    using HaloGroupRef = AbstractFireMode::HaloGroupRef;
    using DigitalRef = std::shared_ptr<orb::input::actions::OrbActionDigital>;
    using AnalogRef = std::shared_ptr<orb::input::actions::OrbActionAnalog>;

    static constexpr const char* IMAGE = "assets/images/velora.png";
    static constexpr const char* HURT_SOUND = "assets/sounds/hurt.wav";
    // Pixels per second in every direction at full deflection.
    static constexpr double SPEED = 512;
    // The character never flies further left than this.
    static constexpr double LEFT_LIMIT = 150;
    // Seconds without damage after a hit, and of flickering.
    static constexpr double HIT_TIME = 1.3;
    static constexpr double FLICKER_TIME = 1.2;
    static constexpr double FLICKER_INTERVAL = 0.08;

    // The halos go into haloGroup, the play state's group of player bullets.
    void construct(HaloGroupRef haloGroup);

    void destroy() override;
    void update(double elapsed) override;
    void hurt(double damage) override;

    // A new power level brings the fire mode of that level, starting afresh:
    // 0 single, 1 double, 2 triple, any other quad. The same level again
    // keeps the running mode.
    virtual int set_power(int value);

    HaloGroupRef haloGroup;
    std::shared_ptr<orb::input::actions::OrbActionManager> actions;
    DigitalRef up;
    DigitalRef down;
    DigitalRef left;
    DigitalRef right;
    DigitalRef shoot;
    AnalogRef move;
    std::shared_ptr<AbstractFireMode> fireMode;
    double hitTimer = 0;
    int power = 0;
};

}  // namespace game
