#pragma once
// How the player's character shoots at one power level. The character hands
// its position and whether the shoot action is held to update() every step;
// the mode waits out its cooldown and, while shooting, fires the next step of
// its pattern, whose result is the next cooldown. The overshoot of a cooldown
// is not carried over: the next shot comes in the first step that starts
// with the cooldown at or below 0.
#include <memory>

#include "game/play/Halo.h"
#include "orb/OrbClass.h"
#include "orb/group/OrbTypedSpriteGroup.h"

namespace game {

class AbstractFireMode {
    ORB_CLASS(AbstractFireMode, void)

    using HaloGroup = orb::group::OrbTypedSpriteGroup<Halo>;
    using HaloGroupRef = std::shared_ptr<HaloGroup>;
    using HaloRef = std::shared_ptr<Halo>;

    static constexpr const char* SHOOT_SOUND = "assets/sounds/shoot.wav";
    static constexpr double SHOOT_VOLUME = 0.6;
    // Horizontal speed of every halo, pixels per second.
    static constexpr double HALO_SPEED = 1280;
    // Motion time per second of a weaving halo: about one wave per second.
    static constexpr double WEAVE_INCREMENT = 6.28;

    virtual ~AbstractFireMode() = default;

    void construct(HaloGroupRef haloGroup);

    void update(double elapsed, double x, double y, bool shooting);
    // A halo from the group's pool at the character's position plus the
    // offsets, flying right; the shot sound plays unless sound is false.
    HaloRef makeHalo(double xOffset = 0, double yOffset = 0, bool sound = true);
    // Fires one step of the pattern; returns the cooldown in seconds.
    virtual double fire() = 0;

    double cooldown = 0;
    HaloGroupRef haloGroup;
    double x = 0;
    double y = 0;
};

// Power 0: one straight halo every half second.
class SingleFireMode : public AbstractFireMode {
    ORB_CLASS(SingleFireMode, AbstractFireMode)

    double fire() override;
};

// Power 1: pairs, the upper halo first, 0.12 s apart, the pairs 0.5 s apart.
class DoubleFireMode : public AbstractFireMode {
    ORB_CLASS(DoubleFireMode, AbstractFireMode)

    double fire() override;
    // A halo 20 px above the character when even, else 20 px below; toggles even.
    HaloRef makeHaloOffset();

    bool even = true;
};

// Power 2: a weaving halo, a straight one and a second weaving one out of
// step with the first, 0.05 s apart, then a rest of 0.5 s.
class TripleFireMode : public AbstractFireMode {
    ORB_CLASS(TripleFireMode, AbstractFireMode)

    double fire() override;
    // A halo from makeHalo's defaults that weaves along the function.
    HaloRef makeHaloFunc(Halo::MotionFunction function);
    // 40 sin t.
    static double sinFunc(double t);
    // 40 sin(t + 3.454): about 198 degrees ahead of sinFunc.
    static double cosFunc(double t);

    int phase = 0;
};

// Power 3 and above: two halos weaving in mirror image, then 0.05 s later a
// spread of two halos turned 10 degrees up and down, then a rest of 0.5 s.
class QuadFireMode : public AbstractFireMode {
    ORB_CLASS(QuadFireMode, AbstractFireMode)

    double fire() override;
    void fireA();
    void fireB();
    HaloRef makeHaloFunc(Halo::MotionFunction function, bool sound = true);
    // 40 sin t.
    static double sinFunc(double t);
    // 40 sin(t + pi): the mirror image of sinFunc.
    static double cosFunc(double t);

    bool even = true;
};

}  // namespace game
