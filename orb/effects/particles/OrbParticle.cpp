#include "orb/effects/particles/OrbParticle.h"

#include <algorithm>
#include <cmath>

#include "orb/util/OrbColor.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::effects::particles {

using math::OrbPoint;
using util::helpers::OrbRange;

void OrbParticle::construct() {
    lifespan = 0;
    age = 0;
    percent = 0;
    _delta = 0;
    autoUpdateHitbox = false;
    OrbSprite::construct(0, 0);
    velocityRange = OrbRange<math::OrbPointRef>::make(OrbPoint::get(0, 0), OrbPoint::get(0, 0));
    angularVelocityRange = OrbRange<double>::make(0);
    scaleRange = OrbRange<math::OrbPointRef>::make(OrbPoint::get(1, 1), OrbPoint::get(1, 1));
    alphaRange = OrbRange<double>::make(1);
    colorRange = OrbRange<int>::make(util::OrbColor::WHITE);
    dragRange = OrbRange<math::OrbPointRef>::make(OrbPoint::get(0, 0), OrbPoint::get(0, 0));
    accelerationRange = OrbRange<math::OrbPointRef>::make(OrbPoint::get(0, 0), OrbPoint::get(0, 0));
    elasticityRange = OrbRange<double>::make(0);
    set_exists(false);
}

void OrbParticle::reset(double x_, double y_) {
    OrbSprite::reset(x_, y_);
    age = 0;
    set_visible(true);
}

int OrbParticle::interpolateColor(int s, int e, double p) {
    using util::OrbColor;
    auto channel = [p](int from, int to) {
        return std::clamp(runtime::toInt((to - from) * p + from), 0, 255);
    };
    const int r = channel(OrbColor::getRed(s), OrbColor::getRed(e));
    const int g = channel(OrbColor::getGreen(s), OrbColor::getGreen(e));
    const int b = channel(OrbColor::getBlue(s), OrbColor::getBlue(e));
    const int a = channel(OrbColor::getAlpha(s), OrbColor::getAlpha(e));
    return runtime::fromUint(static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
                             static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b));
}

void OrbParticle::update(double elapsed) {
    if (age < lifespan) age += elapsed;
    if (age >= lifespan && lifespan != 0) {
        kill();
    } else if (lifespan != 0) {
        // With lifespan 0 no range is active and the fractions are not finite:
        // nothing to interpolate.
        _delta = elapsed / lifespan;
        percent = age / lifespan;
        auto stepPoint = [this](const OrbPoint& from, const OrbPoint& to, OrbPoint& target) {
            target.set_x(target.x + (to.x - from.x) * _delta);
            target.set_y(target.y + (to.y - from.y) * _delta);
        };
        if (velocityRange->active) stepPoint(*velocityRange->start, *velocityRange->end, *velocity);
        if (angularVelocityRange->active)
            angularVelocity += (angularVelocityRange->end - angularVelocityRange->start) * _delta;
        if (scaleRange->active) {
            stepPoint(*scaleRange->start, *scaleRange->end, *scale);
            if (autoUpdateHitbox) updateHitbox();
        }
        if (alphaRange->active) set_alpha(alpha + (alphaRange->end - alphaRange->start) * _delta);
        if (colorRange->active) set_color(interpolateColor(colorRange->start, colorRange->end, percent));
        if (dragRange->active) stepPoint(*dragRange->start, *dragRange->end, *drag);
        if (accelerationRange->active)
            stepPoint(*accelerationRange->start, *accelerationRange->end, *acceleration);
        if (elasticityRange->active) elasticity += (elasticityRange->end - elasticityRange->start) * _delta;
    }
    OrbSprite::update(elapsed);
}

void OrbParticle::destroy() {
    for (auto* range : {&velocityRange, &scaleRange, &dragRange, &accelerationRange}) {
        if (!*range) continue;
        (*range)->start = util::OrbDestroyUtil::put((*range)->start);
        (*range)->end = util::OrbDestroyUtil::put((*range)->end);
    }
    velocityRange = nullptr;
    angularVelocityRange = nullptr;
    scaleRange = nullptr;
    alphaRange = nullptr;
    colorRange = nullptr;
    dragRange = nullptr;
    accelerationRange = nullptr;
    elasticityRange = nullptr;
    OrbSprite::destroy();
}

RUNTIME_REGISTRATION(orb_effects_particles_OrbParticle) {
    runtime::Type::define<OrbParticle>("orb.effects.particles.OrbParticle")
        .field("lifespan", &OrbParticle::lifespan)
        .field("age", &OrbParticle::age)
        .field("percent", &OrbParticle::percent)
        .field("autoUpdateHitbox", &OrbParticle::autoUpdateHitbox);
}

}  // namespace orb::effects::particles
