#pragma once
// The player's shot: a small spinning ring, tinted gold, that flies to the
// right and dies once it has left the screen. A halo may weave: its y then
// follows a motion function of its own motion time, added to the line it was
// on when the function was set. Halos are pooled in the halo group and reused
// through recycle; a revived halo flies straight again.
#include "orb/OrbSprite.h"
#include "runtime/Func.h"

namespace game {

class Halo : public orb::OrbSprite {
    ORB_CLASS(Halo, orb::OrbSprite)

    using MotionFunction = runtime::Func<double(double)>;

    static constexpr const char* IMAGE = "assets/images/halo.png";

    void construct();

    void revive() override;
    void update(double elapsed) override;
    void destroy() override;

    // From now on y = the current y + function(motion time), the motion time
    // advancing by increment per second. The motion time is not reset here:
    // revive resets it when the halo is taken from the pool.
    void setMotionFunction(MotionFunction function, double increment);

    double initialY = 0;
    MotionFunction motionFunction;
    double motionFunctionTime = 0;
    double motionFunctionTimeIncrement = 0;
};

}  // namespace game
