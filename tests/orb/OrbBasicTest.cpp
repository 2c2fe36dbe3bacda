/*
 * Covers OrbBasic's IDs and lifecycle. IDs come from the static counter idEnumerator. kill, revive
 * and destroy change alive and exists only through the overridable setters, in a fixed order.
 * Cameras fall back to the static default list when the object has none of its own, and reflection
 * by field name reaches the same setters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbCamera.h"
#include "runtime/Construct.h"
#include "runtime/Reflect.h"

using orb::OrbBasic;

namespace {
// Records each call to the two setters as "name=0" or "name=1" before passing it to OrbBasic, so
// tests can check which setters ran and in what order.
struct Recorder : OrbBasic {
    ORB_CLASS(Recorder, OrbBasic)
    bool set_alive(bool v) override {
        log.push_back(std::string("alive=") + (v ? "1" : "0"));
        return OrbBasic::set_alive(v);
    }
    bool set_exists(bool v) override {
        log.push_back(std::string("exists=") + (v ? "1" : "0"));
        return OrbBasic::set_exists(v);
    }
    std::vector<std::string> log;
};
}  // namespace

TEST(OrbBasic, ConsecutiveIdsKeptByKillAndRevive) {
    auto a = OrbBasic::make();
    auto b = OrbBasic::make();
    EXPECT_EQ(b->ID, a->ID + 1);
    // The counter holds the next ID to hand out, one past the newest object's ID.
    EXPECT_EQ(OrbBasic::idEnumerator, b->ID + 1);
    const int id = a->ID;
    a->kill();
    a->revive();
    EXPECT_EQ(a->ID, id);
    EXPECT_TRUE(a->active && a->visible && a->alive && a->exists);
    EXPECT_EQ(a->orbType, 0);
}

TEST(OrbBasic, KillAndReviveSetAliveBeforeExists) {
    auto r = Recorder::make();
    r->kill();
    EXPECT_EQ(r->log, (std::vector<std::string>{"alive=0", "exists=0"}));
    EXPECT_TRUE(r->active);
    EXPECT_TRUE(r->visible);
    r->log.clear();
    r->revive();
    EXPECT_EQ(r->log, (std::vector<std::string>{"alive=1", "exists=1"}));
    r->log.clear();
    r->destroy();
    EXPECT_EQ(r->log, (std::vector<std::string>{"exists=0"}));
    // destroy touches only exists, so alive keeps the value revive gave it.
    EXPECT_TRUE(r->alive);
}

TEST(OrbBasic, CamerasFallBackToTheDefaults) {
    // _defaultCameras is static and shared with other tests, so it is saved here and restored at
    // the end.
    auto saved = orb::OrbCamera::_defaultCameras;
    auto defaults = std::make_shared<orb::OrbCameraList>();
    orb::OrbCamera::_defaultCameras = defaults;
    auto b = OrbBasic::make();
    EXPECT_EQ(b->get_cameras(), defaults);
    auto own = std::make_shared<orb::OrbCameraList>();
    b->set_cameras(own);
    EXPECT_EQ(b->get_cameras(), own);
    b->destroy();
    EXPECT_EQ(b->get_cameras(), defaults);
    orb::OrbCamera::_defaultCameras = saved;
}

TEST(OrbBasic, FlagsByNameGoThroughTheSetters) {
    auto r = Recorder::make();
    auto d = runtime::Dynamic::instance(r);
    // Setting "exists" by name shows up in the Recorder's log, so reflection goes through
    // set_exists rather than writing the field directly.
    runtime::Reflect::setField(d, "exists", false);
    EXPECT_FALSE(r->exists);
    EXPECT_EQ(r->log, (std::vector<std::string>{"exists=0"}));
    EXPECT_EQ(runtime::Reflect::field(d, "ID").asInt(), r->ID);
}
