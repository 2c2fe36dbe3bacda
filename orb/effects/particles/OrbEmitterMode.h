#pragma once
// How a particle emitter draws the launch velocity.
namespace orb::effects::particles {

enum class OrbEmitterMode {
    SQUARE = 0,  // start and end velocity drawn per axis from `velocity`
    CIRCLE = 1,  // a direction from `launchAngle`, start and end speeds from `speed`
};

}  // namespace orb::effects::particles
