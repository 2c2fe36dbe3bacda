#pragma once
// The engine's particle emitter: an emitter of OrbParticle.
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/effects/particles/OrbParticle.h"
#include "orb/effects/particles/OrbTypedEmitter.h"

namespace orb::effects::particles {

using OrbEmitter = OrbTypedEmitter<OrbParticle>;

}  // namespace orb::effects::particles
