#pragma once
// A short-lived sprite launched by an emitter. It ages up to its lifespan and
// then kills itself; meanwhile it moves velocity, angular velocity, scale,
// alpha, drag, acceleration and elasticity by steps from each active range's
// start towards its end (relative to the current value), and sets its colour
// from the colour range at its age (absolute). The emitter draws the ranges.
#include <cstddef>
#include <memory>

#include "orb/OrbClass.h"
#include "orb/OrbSprite.h"
#include "orb/math/OrbPoint.h"
#include "orb/util/helpers/OrbRange.h"

namespace orb::effects::particles {

class OrbParticle : public OrbSprite {
    ORB_CLASS(OrbParticle, OrbSprite)

    template <class V>
    using Range = std::shared_ptr<util::helpers::OrbRange<V>>;

    // A particle at (0, 0) without a graphic that does not exist until launched.
    void construct();

    void destroy() override;
    void update(double elapsed) override;
    void prefetchForUpdate() const override;
    std::size_t ownPartsBytes() const override;
    // Also sets age 0 and makes the particle visible.
    void reset(double x, double y) override;
    // Called as the last step of every launch; a hook for subclasses.
    virtual void onEmit() {}

    // The colour of the range at percent p, channel by channel.
    static int interpolateColor(int start, int end, double p);

    double lifespan = 0;
    double age = 0;
    double percent = 0;
    bool autoUpdateHitbox = false;
    Range<math::OrbPointRef> velocityRange;
    Range<double> angularVelocityRange;
    Range<math::OrbPointRef> scaleRange;
    Range<double> alphaRange;
    Range<int> colorRange;
    Range<math::OrbPointRef> dragRange;
    Range<math::OrbPointRef> accelerationRange;
    Range<double> elasticityRange;
    double _delta = 0;
};

}  // namespace orb::effects::particles
