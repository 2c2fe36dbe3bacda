/*
 * Implements the particle declared in OrbParticle.h. construct builds the eight ranges and the
 * eight points of the four point ranges inside the sprite's parts block, so ownPartsBytes must
 * count exactly what construct makes there. update ages the particle and kills it at its lifespan;
 * until then it moves each active range's target by a fraction of the range's span, and sets the
 * colour outright from the age. destroy gives back the range points, drops the ranges and only
 * then runs the sprite's own destroy.
 */
#include "orb/effects/particles/OrbParticle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "orb/util/OrbColor.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbPartsBlock.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb::effects::particles {

using math::OrbPoint;
using util::helpers::OrbRange;

namespace {

// A shared part's bytes in the parts block: the object, its reference counts
// and the block's allocator, rounded up generously.
template <class T>
constexpr std::size_t partBytes() {
    // The size plus 48 is rounded up to the next multiple of 16; for example, a 24-byte type gives
    // (24 + 63) / 16 * 16 = 80 bytes.
    return (sizeof(T) + 48 + 15) / 16 * 16;
}

// A range made in the particle's block; its points come after all ranges.
template <class V>
OrbParticle::Range<V> makeRange(util::OrbPartsBlock* block, V start) {
    return util::makePart<OrbRange<V>>(block, std::move(start));
}

}  // namespace

// Whenever construct makes another part in the block, this sum has to grow by that part's bytes as
// well.
std::size_t OrbParticle::ownPartsBytes() const {
    // The sprite's parts, then the eight ranges side by side (every update
    // reads whether each is active) and the eight points of the four point
    // ranges.
    return OrbSprite::ownPartsBytes() + 4 * partBytes<OrbRange<math::OrbPointRef>>() +
           3 * partBytes<OrbRange<double>>() + partBytes<OrbRange<int>>() + 8 * partBytes<OrbPoint>();
}

void OrbParticle::construct() {
    lifespan = 0;
    age = 0;
    percent = 0;
    _delta = 0;
    autoUpdateHitbox = false;
    OrbSprite::construct(0, 0);
    auto* block = _parts.get();
    velocityRange = makeRange<math::OrbPointRef>(block, nullptr);
    angularVelocityRange = makeRange<double>(block, 0);
    scaleRange = makeRange<math::OrbPointRef>(block, nullptr);
    alphaRange = makeRange<double>(block, 1);
    colorRange = makeRange<int>(block, util::OrbColor::WHITE);
    dragRange = makeRange<math::OrbPointRef>(block, nullptr);
    accelerationRange = makeRange<math::OrbPointRef>(block, nullptr);
    elasticityRange = makeRange<double>(block, 0);
    // The point ranges are made holding null and get their own points here; scale starts at (1, 1)
    // so that a scale range left inactive still shows the particle at full size.
    velocityRange->start = ownPoint(0, 0);
    velocityRange->end = ownPoint(0, 0);
    scaleRange->start = ownPoint(1, 1);
    scaleRange->end = ownPoint(1, 1);
    dragRange->start = ownPoint(0, 0);
    dragRange->end = ownPoint(0, 0);
    accelerationRange->start = ownPoint(0, 0);
    accelerationRange->end = ownPoint(0, 0);
    set_exists(false);
}

void OrbParticle::prefetchForUpdate() const {
    OrbSprite::prefetchForUpdate();
    // Every update reads each range's flag: the ranges are asked for
    // together rather than met one miss after another.
    for (const void* r :
         {static_cast<const void*>(velocityRange.get()), static_cast<const void*>(angularVelocityRange.get()),
          static_cast<const void*>(scaleRange.get()), static_cast<const void*>(alphaRange.get()),
          static_cast<const void*>(colorRange.get()), static_cast<const void*>(dragRange.get()),
          static_cast<const void*>(accelerationRange.get()), static_cast<const void*>(elasticityRange.get())})
        if (r) __builtin_prefetch(r);
}

void OrbParticle::reset(double x_, double y_) {
    OrbSprite::reset(x_, y_);
    age = 0;
    set_visible(true);
}

int OrbParticle::interpolateColor(int s, int e, double p) {
    using util::OrbColor;
    // Each channel is a straight blend, then clamped to 0..255 so that a p outside 0..1 still
    // gives a valid channel; for example, from 100 to 200 at p = 0.25 gives 125.
    auto channel = [p](int from, int to) {
        return std::clamp(runtime::toInt((to - from) * p + from), 0, 255);
    };
    const int r = channel(OrbColor::getRed(s), OrbColor::getRed(e));
    const int g = channel(OrbColor::getGreen(s), OrbColor::getGreen(e));
    const int b = channel(OrbColor::getBlue(s), OrbColor::getBlue(e));
    const int a = channel(OrbColor::getAlpha(s), OrbColor::getAlpha(e));
    // The channels are packed as alpha, red, green, blue from the high byte down, and fromUint
    // turns the unsigned result into the int that colours use.
    return runtime::fromUint(static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
                             static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b));
}

void OrbParticle::update(double elapsed) {
    // Age only grows while it is below the lifespan, and the update in which it reaches the
    // lifespan kills the particle instead of stepping it.
    if (age < lifespan) age += elapsed;
    if (age >= lifespan && lifespan != 0) {
        kill();
    } else if (lifespan != 0) {
        // With lifespan 0 no range is active and the fractions are not finite:
        // nothing to interpolate.
        _delta = elapsed / lifespan;
        // For example, a lifespan of 2 and an elapsed time of 0.5 give a _delta of 0.25, so each
        // step adds a quarter of end minus start to the value already held.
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
            // The hitbox follows the new scale only when autoUpdateHitbox is set.
            if (autoUpdateHitbox) updateHitbox();
        }
        if (alphaRange->active) set_alpha(alpha + (alphaRange->end - alphaRange->start) * _delta);
        // Colour is not stepped: it is recomputed from percent every time, so it ignores any
        // change made to the colour elsewhere.
        if (colorRange->active) set_color(interpolateColor(colorRange->start, colorRange->end, percent));
        if (dragRange->active) stepPoint(*dragRange->start, *dragRange->end, *drag);
        if (accelerationRange->active)
            stepPoint(*accelerationRange->start, *accelerationRange->end, *acceleration);
        if (elasticityRange->active) elasticity += (elasticityRange->end - elasticityRange->start) * _delta;
    }
    // The sprite's own update runs after the ranges, so this update's motion already uses the
    // stepped velocity, drag and acceleration.
    OrbSprite::update(elapsed);
}

void OrbParticle::destroy() {
    // Only the four point ranges hold points; put is handed each one, and its result is stored
    // back in the range.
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

// Makes the four fields reachable by name through the runtime type
// orb.effects.particles.OrbParticle.
RUNTIME_REGISTRATION(orb_effects_particles_OrbParticle) {
    runtime::Type::define<OrbParticle>("orb.effects.particles.OrbParticle")
        .field("lifespan", &OrbParticle::lifespan)
        .field("age", &OrbParticle::age)
        .field("percent", &OrbParticle::percent)
        .field("autoUpdateHitbox", &OrbParticle::autoUpdateHitbox);
}

}  // namespace orb::effects::particles
