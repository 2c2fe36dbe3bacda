/*
 * Tests of VarTween made through OrbTweenManager::tween, where each key of the end-values record
 * becomes one property info. Start values are read at the first update after any start delay, and
 * each update writes start + range x scale through the property's setter. Covered are plain
 * records, dotted paths into engine objects, display objects, the error texts and when each is
 * raised, empty value records, and what destroy drops. errorOf runs a callable and returns the
 * runtime::Exception text, or "no error".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbObject.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Exception.h"
#include "runtime/Type.h"
#include "stagekit/display/Shape.h"

using orb::tweens::OrbTween;
using orb::tweens::OrbTweenManager;
using orb::tweens::OrbTweenOptions;
using orb::tweens::misc::VarTween;
using runtime::Dynamic;

namespace {

// An object that counts the writes of x through its setter.
struct CountingObject : orb::OrbObject {
    // set_x is overridden to count writes, so a test can check that the tween goes through the
    // setter once per update.
    ORB_CLASS(CountingObject, orb::OrbObject)
    double set_x(double value) override {
        ++writes;
        return OrbObject::set_x(value);
    }
    int writes = 0;
};

// Only runtime::Exception is caught; any other exception leaves the test as a failure.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const runtime::Exception& e) {
        return e.text();
    }
    return "no error";
}

class VarTweenTest : public ::testing::Test {
protected:
    std::shared_ptr<OrbTweenManager> manager = OrbTweenManager::make();
};

}  // namespace

// Before the first update startValue is NaN and range holds the end value. The first update reads
// x as 2, makes the range 10 - 2 = 8 and writes 2 + 8 x 0.25 = 4. y goes 0.5 + (-1 x 0.25) = 0.25.
TEST_F(VarTweenTest, WithoutDelayTheFirstUpdateReadsAndWrites) {
    auto record = Dynamic::record({{"x", 2}, {"y", 0.5}});
    auto t = manager->tween(record, Dynamic::record({{"x", 10}, {"y", -0.5}}), 1);
    EXPECT_TRUE(t->active);
    ASSERT_EQ(t->_propertyInfos.size(), 2u);
    EXPECT_TRUE(std::isnan(t->_propertyInfos[0].startValue));
    EXPECT_EQ(t->_propertyInfos[0].range, 10);  // the end value until the start is read
    manager->update(0.25);
    EXPECT_EQ(t->_propertyInfos[0].startValue, 2);
    EXPECT_EQ(t->_propertyInfos[0].range, 8);
    EXPECT_EQ(record["x"].toNumber(), 4);
    EXPECT_EQ(record["y"].toNumber(), 0.25);
}

// At 1.0 s the delay is exactly used up, so that update reads and writes nothing. The next one
// reads the changed 4 as the start value.
TEST_F(VarTweenTest, StartValuesAreReadWhenTheDelayIsOver) {
    auto record = Dynamic::record({{"x", 0}});
    manager->tween(record, Dynamic::record({{"x", 10}}), 1, OrbTweenOptions::of({.startDelay = 1}));
    for (int i = 0; i < 3; ++i) manager->update(0.25);
    record.asRecord().set("x", 4);  // changed by other code during the delay
    manager->update(0.25);          // 1.0 s: still nothing written
    EXPECT_EQ(record["x"].toNumber(), 4);
    manager->update(0.25);
    EXPECT_EQ(record["x"].toNumber(), 5.5);  // 4 + (10 - 4) * 0.25
}

// The start value 0 is read once and kept, so the falling half of each bounce writes back down
// with the same start and range. Ten 0.25 s steps are 2.5 runs.
TEST_F(VarTweenTest, BounceWritesUpThenDownAndKeepsItsStartValue) {
    auto record = Dynamic::record({{"v", 0}});
    auto t = manager->tween(record, Dynamic::record({{"v", 10}}), 1,
                            OrbTweenOptions::of({.type = OrbTween::BOUNCE}));
    std::vector<double> written;
    for (int i = 0; i < 10; ++i) {
        manager->update(0.25);
        written.push_back(record["v"].toNumber());
    }
    EXPECT_EQ(written, (std::vector<double>{2.5, 5, 7.5, 10, 7.5, 5, 2.5, 0, 2.5, 5}));
    EXPECT_EQ(t->_propertyInfos[0].startValue, 0);
}

TEST_F(VarTweenTest, DottedPathsAndPropertiesWriteThroughSetters) {
    auto object = CountingObject::make();
    // The writes counter is reset so it counts only the tween's writes. "velocity.y" walks into
    // the object's velocity point: from 2 to 6 at half the run gives 4.
    object->velocity->set(1, 2);
    object->writes = 0;
    auto instance = Dynamic::instance(object);
    manager->tween(instance, Dynamic::record({{"x", 8}, {"velocity.y", 6}}), 1);
    manager->update(0.5);
    EXPECT_EQ(object->x, 4);
    EXPECT_EQ(object->writes, 1);
    EXPECT_EQ(object->velocity->y, 4);

    // A display object of the stage: alpha, x, y and scaleX.
    auto shape = std::make_shared<stagekit::display::Shape>();
    // Half a second of a 2 s tween is a quarter of each move, for example scaleX from 1 to 3 gives
    // 1.5 and x from 0 to 100 gives 25.
    manager->tween(Dynamic::instance(shape),
                   Dynamic::record({{"alpha", 0.0}, {"x", 100}, {"y", -50}, {"scaleX", 3}}), 2);
    manager->update(0.5);
    EXPECT_DOUBLE_EQ(shape->get_alpha(), 0.75);
    EXPECT_DOUBLE_EQ(shape->get_x(), 25);
    EXPECT_DOUBLE_EQ(shape->get_y(), -12.5);
    EXPECT_DOUBLE_EQ(shape->get_scaleX(), 1.5);
}

// A non-record end value, or a dotted path whose head is missing or null, fails inside tween() and
// nothing is added. A plain field that is missing, NaN or not a number fails only at the first
// update, when start values are read.
TEST_F(VarTweenTest, ErrorTexts) {
    auto record = Dynamic::record({{"a", nullptr}, {"n", std::nan("")}, {"s", "text"}});
    EXPECT_EQ(errorOf([&] { manager->tween(record, Dynamic(5), 1); }),
              "Unsupported properties container - use an object containing key/value pairs.");
    EXPECT_EQ(errorOf([&] {
                  manager->tween(record, Dynamic::record({{"a.b", 1}}), 1);
              }),
              "The object does not have the property \"a\" in \"a.b\"");
    EXPECT_EQ(errorOf([&] {
                  manager->tween(record, Dynamic::record({{"nope.b.c", 1}}), 1);
              }),
              "The object does not have the property \"nope\" in \"nope.b.c\"");
    EXPECT_TRUE(manager->_tweens.empty());  // a failed tween is not added

    struct Case {
        const char* field;
        const char* error;
    } cases[] = {
        {"missing", "The object does not have the property \"missing\""},
        {"n", "The property \"n\" is not numeric."},
        {"s", "The property \"s\" is not numeric."},
    };
    for (const auto& c : cases) {
        manager->tween(record, Dynamic::record({{c.field, 1}}), 1);
        EXPECT_EQ(errorOf([&] { manager->update(0.1); }), c.error) << c.field;
        // Clearing after each case lets the next failing tween run alone.
        manager->clear();
    }
    // A nested field that the holder lacks names the field alone.
    auto nested = Dynamic::record({{"inner", Dynamic::record({})}});
    manager->tween(nested, Dynamic::record({{"inner.gone", 1}}), 1);
    EXPECT_EQ(errorOf([&] { manager->update(0.1); }), "The object does not have the property \"gone\"");
}

// With no properties the tween still runs and calls onUpdate. destroy nulls the object and
// properties and empties the infos, and the tween, still listed, gets no further onUpdate.
TEST_F(VarTweenTest, EmptyValuesRunWithoutWritingAndDestroyDropsEverything) {
    int updates = 0;
    auto t = manager->tween(Dynamic::record({}), Dynamic::record({}), 1,
                            OrbTweenOptions::of({.onUpdate = [&](std::shared_ptr<OrbTween>) { ++updates; }}));
    manager->update(0.5);
    EXPECT_EQ(updates, 1);
    t->destroy();
    EXPECT_TRUE(t->_object.isNull());
    EXPECT_TRUE(t->_properties.isNull());
    EXPECT_TRUE(t->_propertyInfos.empty());
    manager->update(0.5);  // a destroyed tween still in the list writes nothing
    EXPECT_EQ(updates, 1);
}
