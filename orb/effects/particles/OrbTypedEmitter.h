#pragma once
// A group of particles that it launches from a rectangle, all at once (an
// explosion) or as a stream at a fixed interval. Each launch recycles a
// particle of the group, draws its start and end values from the emitter's
// settings with the shared generator OrbG::random, in a fixed order, places
// it at a random point of the rectangle and leaves the rest to the
// particle's own update. After its last launch the emitter waits for the
// longest lifespan and then kills itself and all its particles.
//
// T is a sprite class with the particle's members: lifespan,
// autoUpdateHitbox, the eight ranges (velocityRange, angularVelocityRange,
// scaleRange, alphaRange, colorRange, dragRange, accelerationRange,
// elasticityRange), onEmit(), and the sprite's scale, set_alpha, set_color,
// set_blend, updateHitbox, animation, loadGraphic and loadRotatedGraphic. It
// is made by class with no arguments.
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "orb/OrbClass.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/effects/particles/OrbEmitterMode.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbColor.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/helpers/OrbBounds.h"
#include "orb/util/helpers/OrbPointRangeBounds.h"
#include "orb/util/helpers/OrbRangeBounds.h"
#include "runtime/Type.h"
#include "stagekit/display/BlendMode.h"

namespace orb::effects::particles {

template <class T>
class OrbTypedEmitter : public group::OrbTypedGroup<T> {
    ORB_CLASS(OrbTypedEmitter, group::OrbTypedGroup<T>)

    template <class V>
    using Bounds = std::shared_ptr<util::helpers::OrbBounds<V>>;
    template <class V>
    using RangeBounds = std::shared_ptr<util::helpers::OrbRangeBounds<V>>;
    using PointRangeBounds = std::shared_ptr<util::helpers::OrbPointRangeBounds>;
    using Particle = std::shared_ptr<T>;

    // An idle emitter (it does not exist until start) at (x, y) whose group
    // holds at most size particles (0: no limit).
    void construct(double x_ = 0, double y_ = 0, int size = 0) {
        using util::helpers::OrbBounds;
        using util::helpers::OrbPointRangeBounds;
        using util::helpers::OrbRangeBounds;
        particleClass = runtime::Type::of<T>();
        velocity = OrbPointRangeBounds::make(-100, -100, 100, 100);
        speed = OrbRangeBounds<double>::make(0, 100);
        angularAcceleration = OrbRangeBounds<double>::make(0);
        angularDrag = OrbRangeBounds<double>::make(0);
        angularVelocity = OrbRangeBounds<double>::make(0);
        angle = OrbRangeBounds<double>::make(0);
        launchAngle = OrbBounds<double>::make(-180, 180);
        lifespan = OrbBounds<double>::make(3);
        scale = OrbPointRangeBounds::make(1);
        alpha = OrbRangeBounds<double>::make(1);
        color = OrbRangeBounds<int>::make(util::OrbColor::WHITE);
        drag = OrbPointRangeBounds::make(0);
        acceleration = OrbPointRangeBounds::make(0);
        elasticity = OrbRangeBounds<double>::make(0);
        _point = math::OrbPoint::get(0, 0);
        super::construct(size);
        x = x_;
        y = y_;
        this->set_exists(false);
    }

    // Fills the group with quantity new particles of the graphic (as a
    // sprite's loadGraphic takes it). With multiple, each shows a random
    // frame of the graphic cut into square frames.
    template <class Graphic>
    std::shared_ptr<OrbTypedEmitter> loadParticles(const Graphic& graphics, int quantity = 50,
                                                   int bakedRotationAngles = 16, bool multiple = false,
                                                   bool autoBuffer = false) {
        this->set_maxSize(quantity);
        int totalFrames = 1;
        if (multiple) {
            // A throw-away sprite of the particle's class counts the frames.
            auto counter = T::make();
            counter->loadGraphic(graphics, true);
            totalFrames = counter->numFrames;
            counter->destroy();
        }
        for (int i = 0; i < quantity; ++i)
            this->add(loadParticle(graphics, bakedRotationAngles, multiple, autoBuffer, totalFrames));
        return this->template self<OrbTypedEmitter>();
    }

    // One new particle with its graphic, not added to the group.
    template <class Graphic>
    Particle loadParticle(const Graphic& graphics, int bakedRotationAngles, bool multiple, bool autoBuffer,
                          int totalFrames) {
        Particle particle = newParticle();
        if (!particle) return nullptr;
        const int frame = multiple ? OrbG::random->int_(0, totalFrames - 1) : -1;
        // Pre-turned copies only help where painted pixels are drawn; quads
        // turn freely.
        const int baked = OrbRenderTarget::steps().drawsPaintedPixels ? bakedRotationAngles : 0;
        if (baked > 0) {
            particle->loadRotatedGraphic(graphics, baked, frame, false, autoBuffer);
        } else {
            particle->loadGraphic(graphics, multiple);
        }
        if (multiple) particle->animation->set_frameIndex(frame);
        return particle;
    }

    // Orders an explosion or a stream; the launches come with the next
    // update. Quantities of orders placed before that update add up.
    std::shared_ptr<OrbTypedEmitter> start(bool explode_ = true, double frequency_ = 0.1, int quantity = 0) {
        this->set_exists(true);
        this->set_visible(true);
        frequency = frequency_;
        _explode = explode_;
        emitting = true;
        _quantity += quantity;
        _counter = 0;
        _timer = 0;
        _waitForKill = false;
        return this->template self<OrbTypedEmitter>();
    }

    void update(double elapsed) override {
        if (emitting) {
            if (_explode) {
                explode();
            } else {
                emitContinuously(elapsed);
            }
        } else if (_waitForKill) {
            _timer += elapsed;
            if (lifespan && lifespan->max > 0 && _timer > lifespan->max) {
                kill();
                return;
            }
        }
        super::update(elapsed);
    }

    // Launches the ordered explosion: _quantity particles, or every member
    // when that is 0 or more than the group holds.
    void explode() {
        const int n = _quantity > 0 && _quantity <= this->length ? _quantity : this->length;
        for (int i = 0; i < n; ++i) emitParticle();
        onFinished();
    }

    // The stream's launches due in this update.
    void emitContinuously(double elapsed) {
        if (frequency <= 0) {
            emitParticleContinuously();
            return;
        }
        _timer += elapsed;
        while (_timer > frequency && emitting) {
            _timer -= frequency;
            emitParticleContinuously();
        }
    }

    void emitParticleContinuously() {
        emitParticle();
        _counter += 1;
        if (_quantity > 0 && _counter >= _quantity) onFinished();
    }

    void onFinished() {
        emitting = false;
        _waitForKill = true;
        _quantity = 0;
    }

    // One launch: the particle's values are drawn in a fixed order (the
    // steps below, in this order), so a seeded generator repeats a launch.
    Particle emitParticle() {
        Particle particle = recycleParticle();
        if (!particle) return nullptr;
        prepareForLaunch(*particle);
        if (lifespan->active) particle->lifespan = drawBetween(lifespan->min, lifespan->max);
        const double life = particle->lifespan;
        launchVelocity(*particle, life);
        launchRotation(*particle, life);
        launchScale(*particle, life);
        launchAlpha(*particle, life);
        launchColor(*particle, life);
        launchDrag(*particle, life);
        launchAcceleration(*particle, life);
        launchElasticity(*particle, life);
        placeInRect(*particle);
        if (particle->animation && particle->animation->_curAnim) particle->animation->_curAnim->restart();
        particle->onEmit();
        return particle;
    }

    // Stops launching and waiting, and kills every particle and the emitter.
    void kill() override {
        emitting = false;
        _waitForKill = false;
        super::kill();
    }

    void destroy() override {
        velocity = util::OrbDestroyUtil::destroy(velocity);
        scale = util::OrbDestroyUtil::destroy(scale);
        drag = util::OrbDestroyUtil::destroy(drag);
        acceleration = util::OrbDestroyUtil::destroy(acceleration);
        _point = util::OrbDestroyUtil::put(_point);
        blend = std::nullopt;
        speed = nullptr;
        angularAcceleration = nullptr;
        angularDrag = nullptr;
        angularVelocity = nullptr;
        angle = nullptr;
        launchAngle = nullptr;
        lifespan = nullptr;
        alpha = nullptr;
        color = nullptr;
        elasticity = nullptr;
        super::destroy();
    }

    // The class of the particles that loading and recycling make.
    const runtime::Type* particleClass = nullptr;
    bool emitting = false;
    double frequency = 0.1;
    stagekit::display::OptBlendMode blend;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    OrbEmitterMode launchMode = OrbEmitterMode::CIRCLE;
    bool keepScaleRatio = false;
    PointRangeBounds velocity;
    RangeBounds<double> speed;
    RangeBounds<double> angularAcceleration;
    RangeBounds<double> angularDrag;
    RangeBounds<double> angularVelocity;
    RangeBounds<double> angle;
    bool ignoreAngularVelocity = false;
    Bounds<double> launchAngle;
    Bounds<double> lifespan;
    PointRangeBounds scale;
    RangeBounds<double> alpha;
    RangeBounds<int> color;
    PointRangeBounds drag;
    PointRangeBounds acceleration;
    RangeBounds<double> elasticity;
    bool immovable = false;
    bool autoUpdateHitbox = false;
    int allowCollisions = 0;
    int _quantity = 0;
    bool _explode = true;
    double _timer = 0;
    int _counter = 0;
    math::OrbPointRef _point;
    bool _waitForKill = false;

private:
    // --- the steps of a launch, in emitParticle's order ------------------------

    // Revived at the origin with the emitter's blend, collision settings and
    // hitbox rule.
    void prepareForLaunch(T& particle) {
        particle.reset(0, 0);
        particle.set_blend(blend);
        particle.set_immovable(immovable);
        particle.set_allowCollisions(allowCollisions);
        particle.autoUpdateHitbox = autoUpdateHitbox;
    }

    // A velocity from the box of velocities, or in CIRCLE mode a speed along
    // a launch angle; its range runs to the end values over the lifespan.
    void launchVelocity(T& particle, double life) {
        auto& vr = *particle.velocityRange;
        if (!velocity->active) {
            vr.active = false;
            return;
        }
        if (launchMode == OrbEmitterMode::CIRCLE) {
            const double theta = launchAngle->active ? drawBetween(launchAngle->min, launchAngle->max) : 0;
            const double s0 = drawBetween(speed->start->min, speed->start->max);
            const double r = std::numbers::pi / 180 * theta;
            // The launch velocity is written into the emitter's own point.
            _point->set(std::cos(r) * s0, std::sin(r) * s0);
            particle.velocity->set(_point->x, _point->y);
            vr.start->set(_point->x, _point->y);
            const double s1 = drawBetween(speed->end->min, speed->end->max);
            _point->set(std::cos(r) * s1, std::sin(r) * s1);
            vr.end->set(_point->x, _point->y);
        } else {
            drawPoints(*velocity, vr);
            particle.velocity->set(vr.start->x, vr.start->y);
        }
        vr.active = life > 0 && !samePoint(*vr.start, *vr.end);
    }

    // Angular acceleration, velocity and drag; with ignoreAngularVelocity the
    // angular velocity is the one that turns the start angle into the end
    // angle over a lifespan instead. Then the start angle.
    void launchRotation(T& particle, double life) {
        auto& avr = *particle.angularVelocityRange;
        if (!ignoreAngularVelocity) {
            if (angularAcceleration->active)
                particle.angularAcceleration =
                    drawBetween(angularAcceleration->start->min, angularAcceleration->start->max);
            if (angularVelocity->active) {
                avr.start = drawBetween(angularVelocity->start->min, angularVelocity->start->max);
                avr.end = drawBetween(angularVelocity->end->min, angularVelocity->end->max);
                avr.active = life > 0;
                particle.angularVelocity = avr.start;
            } else {
                avr.active = false;
            }
            if (angularDrag->active)
                particle.angularDrag = drawBetween(angularDrag->start->min, angularDrag->start->max);
        } else {
            avr.active = false;
            if (angularVelocity->active) {
                const double a1 = drawBetween(angle->end->min, angle->end->max);
                const double a0 = drawBetween(angle->start->min, angle->start->max);
                const double l = drawBetween(lifespan->min, lifespan->max);
                particle.angularVelocity = (a1 - a0) / l;
            }
        }
        if (angle->active) particle.set_angle(drawBetween(angle->start->min, angle->start->max));
    }

    void launchScale(T& particle, double life) {
        auto& sr = *particle.scaleRange;
        if (!scale->active) {
            sr.active = false;
            return;
        }
        sr.start->set_x(drawBetween(scale->start->min->x, scale->start->max->x));
        sr.start->set_y(keepScaleRatio ? sr.start->x
                                       : drawBetween(scale->start->min->y, scale->start->max->y));
        sr.end->set_x(drawBetween(scale->end->min->x, scale->end->max->x));
        sr.end->set_y(keepScaleRatio ? sr.end->x : drawBetween(scale->end->min->y, scale->end->max->y));
        sr.active = life > 0 && !samePoint(*sr.start, *sr.end);
        particle.scale->set_x(sr.start->x);
        particle.scale->set_y(sr.start->y);
        if (particle.autoUpdateHitbox) particle.updateHitbox();
    }

    void launchAlpha(T& particle, double life) {
        auto& ar = *particle.alphaRange;
        if (!alpha->active) {
            ar.active = false;
            return;
        }
        ar.start = drawBetween(alpha->start->min, alpha->start->max);
        ar.end = drawBetween(alpha->end->min, alpha->end->max);
        ar.active = life > 0 && ar.start != ar.end;
        particle.set_alpha(ar.start);
    }

    void launchColor(T& particle, double life) {
        auto& cr = *particle.colorRange;
        if (!color->active) {
            cr.active = false;
            return;
        }
        cr.start = OrbG::random->color(color->start->min, color->start->max);
        cr.end = OrbG::random->color(color->end->min, color->end->max);
        cr.active = life > 0 && cr.start != cr.end;
        particle.set_color(cr.start);
    }

    void launchDrag(T& particle, double life) {
        auto& dr = *particle.dragRange;
        if (!drag->active) {
            dr.active = false;
            return;
        }
        drawPoints(*drag, dr);
        dr.active = life > 0 && !samePoint(*dr.start, *dr.end);
        particle.drag->set(dr.start->x, dr.start->y);
    }

    void launchAcceleration(T& particle, double life) {
        auto& acr = *particle.accelerationRange;
        if (!acceleration->active) {
            acr.active = false;
            return;
        }
        drawPoints(*acceleration, acr);
        acr.active = life > 0 && !samePoint(*acr.start, *acr.end);
        particle.acceleration->set(acr.start->x, acr.start->y);
    }

    void launchElasticity(T& particle, double life) {
        auto& er = *particle.elasticityRange;
        if (!elasticity->active) {
            er.active = false;
            return;
        }
        er.start = drawBetween(elasticity->start->min, elasticity->start->max);
        er.end = drawBetween(elasticity->end->min, elasticity->end->max);
        er.active = life > 0 && er.start != er.end;
        particle.elasticity = er.start;
    }

    // Centred on a random point of the emitter's rectangle.
    void placeInRect(T& particle) {
        particle.set_x(drawBetween(x, x + width) - particle.get_width() * 0.5);
        particle.set_y(drawBetween(y, y + height) - particle.get_height() * 0.5);
    }

    // One draw of the shared generator between the two limits (equal limits
    // give that limit without a draw).
    static double drawBetween(double min, double max) { return OrbG::random->float_(min, max); }

    // Start x, start y, end x, end y of the range, drawn from the setting's limits in that order.
    template <class Range>
    static void drawPoints(const util::helpers::OrbPointRangeBounds& bounds, Range& range) {
        range.start->set_x(drawBetween(bounds.start->min->x, bounds.start->max->x));
        range.start->set_y(drawBetween(bounds.start->min->y, bounds.start->max->y));
        range.end->set_x(drawBetween(bounds.end->min->x, bounds.end->max->x));
        range.end->set_y(drawBetween(bounds.end->min->y, bounds.end->max->y));
    }

    static bool samePoint(const math::OrbPoint& a, const math::OrbPoint& b) {
        return std::fabs(a.x - b.x) <= 0.0000001 && std::fabs(a.y - b.y) <= 0.0000001;
    }

    Particle newParticle() {
        if (particleClass && particleClass->canCreate())
            return std::dynamic_pointer_cast<T>(particleClass->createInstance());
        if constexpr (requires { T::make(); }) {
            return T::make();
        } else {
            return nullptr;
        }
    }

    // The next particle of the group: in turn once the group is full, else a
    // dead one or a new one.
    Particle recycleParticle() {
        if (particleClass && particleClass->canCreate()) return this->recycle(particleClass);
        return this->recycle(particleClass, [this] { return newParticle(); });
    }
};

}  // namespace orb::effects::particles
