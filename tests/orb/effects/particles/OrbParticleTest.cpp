/*
 * Tests a single particle and the plain emitter. They cover how reset revives a particle, aging
 * and death by lifespan, the step each update takes along the velocity, alpha and colour ranges,
 * and the return of range points to the point pool on destroy. The emitter test checks the kind
 * and lifespan of the particles it makes. The last test checks that the ranges and their points
 * sit in the particle's parts block, and that a point held after its particle is gone keeps its
 * values and stays out of the pool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orb/effects/particles/OrbEmitter.h"
#include "orb/effects/particles/OrbParticle.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"

using orb::effects::particles::OrbEmitter;
using orb::effects::particles::OrbParticle;
using orb::math::OrbPoint;

// A new particle does not exist. Reset places it at (10, 20), zeroes its velocity and age, and
// makes it alive, existing and visible even after it was hidden.
TEST(OrbParticle, ANewParticleDoesNotExistAndResetRevivesIt) {
    auto p = OrbParticle::make();
    EXPECT_FALSE(p->exists);
    EXPECT_EQ(p->scaleRange->start->x, 1);
    EXPECT_EQ(p->colorRange->end, orb::util::OrbColor::WHITE);
    p->velocity->set(5, 5);
    p->age = 3;
    p->set_visible(false);
    p->reset(10, 20);
    EXPECT_EQ(p->x, 10);
    EXPECT_EQ(p->y, 20);
    EXPECT_EQ(p->velocity->x, 0);
    EXPECT_EQ(p->age, 0);
    EXPECT_TRUE(p->alive && p->exists && p->visible);
}

// With a lifespan of 0.5, an update of 0.25 gives percent 0.5. The update that brings the age to
// 0.5 kills the particle.
TEST(OrbParticle, AgesAndIsKilledWhenItsAgeReachesItsLifespan) {
    auto p = OrbParticle::make();
    p->reset(0, 0);
    p->lifespan = 0.5;
    p->update(0.25);
    EXPECT_EQ(p->age, 0.25);
    EXPECT_EQ(p->percent, 0.5);
    EXPECT_TRUE(p->exists);
    p->update(0.25);
    EXPECT_FALSE(p->exists);
    EXPECT_FALSE(p->alive);

    // A particle left at the default lifespan never ages and is never killed, however many updates
    // it gets.
    auto forever = OrbParticle::make();
    forever->reset(0, 0);
    for (int i = 0; i < 5; ++i) forever->update(1);
    EXPECT_EQ(forever->age, 0);
    EXPECT_TRUE(forever->exists);
}

// Only the velocity, alpha and colour ranges stay active. Velocity moves 100 × 0.25 = 25 per
// update from wherever it stands, so 7 becomes 32, 57 and 82. Alpha falls from 1 by 0.25 per
// update to 0.25.
TEST(OrbParticle, PropertiesMoveByStepsAndTheColourIsSetFromTheRange) {
    auto p = OrbParticle::make();
    p->reset(0, 0);
    p->lifespan = 1;
    p->moves = false;
    for (auto* r : {&p->angularVelocityRange, &p->elasticityRange}) (*r)->active = false;
    for (auto* r : {&p->scaleRange, &p->dragRange, &p->accelerationRange}) (*r)->active = false;
    p->velocityRange->end->set(100, 0);
    p->alphaRange->start = 1;
    p->alphaRange->end = 0;
    p->colorRange->start = static_cast<int>(0xFF000000u);
    p->colorRange->end = 0x00FFFFFF;
    p->velocity->set(7, 0);  // changed by other code: the steps go on from here
    std::vector<double> vx;
    for (int i = 0; i < 4; ++i) {
        p->update(0.25);
        vx.push_back(p->velocity->x);
        if (i == 1) {
            // Each channel is halfway between 0x00 and 0xFF: 127.5 is truncated to 0x7F.
            EXPECT_EQ(p->color, 0x7F7F7F7F);  // percent 0.5: 127.5 truncated
        }
    }
    EXPECT_EQ(vx, (std::vector<double>{32, 57, 82, 82}));  // the killing update takes no step
    EXPECT_EQ(p->alpha, 0.25);
    // With a factor of 2, each channel is bounded to 255, so the result is 0xFFFFFFFF, which reads
    // as -1 as an int.
    EXPECT_EQ(OrbParticle::interpolateColor(0, static_cast<int>(0xFFFFFFFFu), 2), -1);  // bounded to 255

    auto fade = OrbParticle::make();
    fade->reset(0, 0);
    fade->lifespan = 1;
    fade->alphaRange->end = -3;
    fade->update(0.5);
    EXPECT_EQ(fade->alpha, 0);  // never below 0
}

// The four point ranges hold a start and an end each, eight points in all. After destroy every one
// is back in the pool and the range fields are null.
TEST(OrbParticle, DestroyReturnsItsEightPoints) {
    auto p = OrbParticle::make();
    std::vector<std::shared_ptr<OrbPoint>> points;
    for (const auto& r : {p->velocityRange, p->scaleRange, p->dragRange, p->accelerationRange}) {
        points.push_back(r->start);
        points.push_back(r->end);
    }
    p->destroy();
    for (const auto& point : points) EXPECT_TRUE(point->_inPool);
    EXPECT_EQ(p->velocityRange, nullptr);
    EXPECT_EQ(p->colorRange, nullptr);
}

// The seeded generator makes draws repeatable, and the saved one is restored at the end. An
// explosion from an emitter with no members launches nothing. A stream launch grows the group by
// one particle of the engine's own class with lifespan 3.
TEST(OrbEmitter, LaunchesEngineParticlesMadeByClass) {
    auto saved = orb::OrbG::random;
    orb::OrbG::random = orb::math::OrbRandom::make(42);
    auto e = OrbEmitter::make(100, 50, 0);
    e->start(true, 0.1, 3);
    e->update(0);
    EXPECT_EQ(e->length, 0);  // an explosion launches no more than the members
    e->start(false, 0, 0);
    e->update(0);
    ASSERT_EQ(e->length, 1);
    EXPECT_NE(std::dynamic_pointer_cast<OrbParticle>(e->members[0]), nullptr);
    EXPECT_EQ(e->members[0]->lifespan, 3);
    EXPECT_TRUE(e->members[0]->exists);
    orb::OrbG::random = saved;
}

// The ranges and their points are the particle's own parts, made in its parts
// block. A range's point kept after its particle is destroyed and dropped
// stays the holder's: it keeps its values and the pool never hands it out.
TEST(OrbParticle, ARangesPointOutlivesItsParticleAndIsNeverPooledWhileHeld) {
    using PointOf = orb::math::OrbPointRef (*)(OrbParticle&);
    // Each entry names one of the eight range points and reads it from a particle, so the same
    // check runs for each point.
    const std::vector<std::pair<const char*, PointOf>> points = {
        {"velocity start", [](OrbParticle& p) { return p.velocityRange->start; }},
        {"velocity end", [](OrbParticle& p) { return p.velocityRange->end; }},
        {"scale start", [](OrbParticle& p) { return p.scaleRange->start; }},
        {"scale end", [](OrbParticle& p) { return p.scaleRange->end; }},
        {"drag start", [](OrbParticle& p) { return p.dragRange->start; }},
        {"drag end", [](OrbParticle& p) { return p.dragRange->end; }},
        {"acceleration start", [](OrbParticle& p) { return p.accelerationRange->start; }},
        {"acceleration end", [](OrbParticle& p) { return p.accelerationRange->end; }},
    };
    for (const auto& [name, of] : points) {
        SCOPED_TRACE(name);
        auto p = OrbParticle::make();
        ASSERT_TRUE(p->_parts);
        const auto* block = p->_parts.get();
        // All eight ranges, point ranges and number ranges alike, lie inside the particle's parts
        // block.
        for (const void* range :
             {static_cast<const void*>(p->velocityRange.get()),
              static_cast<const void*>(p->angularVelocityRange.get()),
              static_cast<const void*>(p->scaleRange.get()), static_cast<const void*>(p->alphaRange.get()),
              static_cast<const void*>(p->colorRange.get()), static_cast<const void*>(p->dragRange.get()),
              static_cast<const void*>(p->accelerationRange.get()),
              static_cast<const void*>(p->elasticityRange.get())})
            EXPECT_TRUE(block->holds(range));
        // The kept point is given values, then its particle is destroyed and dropped. None of 64
        // points taken from the pool is the kept one, and the kept one still reads (7, 8).
        auto kept = of(*p);
        EXPECT_TRUE(block->holds(kept.get()));
        kept->set(7, 8);
        p->destroy();
        p.reset();
        std::vector<orb::math::OrbPointRef> pooled;
        for (int i = 0; i < 64; ++i) pooled.push_back(OrbPoint::get(-1, -1));
        for (const auto& q : pooled) EXPECT_NE(q, kept);
        for (auto& q : pooled) q->put();
        EXPECT_EQ(kept->x, 7);
        EXPECT_EQ(kept->y, 8);
    }
}
