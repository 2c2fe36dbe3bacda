// Pointer positions on a camera's screen, in its world and in its view, with
// scroll, zoom and truncation toward zero; overlaps with objects and groups;
// the global position under a scale of 0.
#include "orb/input/OrbPointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/system/scaleModes/BaseScaleMode.h"

namespace {

using orb::OrbCamera;
using orb::OrbG;
using orb::input::OrbPointer;

// Exposes the pointer's protected setter and its stored global screen position, which is held as
// an int, so the tests can place the pointer and check the division by the scale mode's scale.
struct TestPointer : OrbPointer {
    ORB_CLASS(TestPointer, OrbPointer)
    void at(double gx, double gy) { setGlobalScreenPosition(gx, gy); }
    int gx() const { return _globalScreenX; }
    int gy() const { return _globalScreenY; }
};

class PointerTest : public ::testing::Test {
protected:
    // Each test gets a new 1920x1080 camera at zoom 1 as the global camera and a scale of 1, 1, so
    // a global position equals a screen position until a case changes them.
    void SetUp() override {
        savedCamera = OrbG::camera;
        camera = OrbCamera::make(0, 0, 1920, 1080, 1);
        OrbG::camera = camera;
        OrbG::scaleMode->scale->set(1, 1);
        pointer = TestPointer::make();
    }
    // Puts back the global camera and resets the shared scale, which
    // AScaleOfZeroKeepsThePreviousPosition sets to 2, 4, to 0 and to NaN.
    void TearDown() override {
        OrbG::camera = savedCamera;
        OrbG::scaleMode->scale->set(1, 1);
    }
    std::shared_ptr<OrbCamera> savedCamera, camera;
    std::shared_ptr<TestPointer> pointer;
};

TEST_F(PointerTest, ScreenAndWorldPositions) {
    struct Case {
        const char* what;
        double camX, camY, zoom, scrollX, scrollY, gx, gy;
        int screenX, screenY, x, y;
    };
    // Screen x is ((zoom - 1) * width / 2 + gx - camX) / zoom, and world x adds the scroll; both
    // are truncated toward zero. In the zoom case (960 + 300) / 2 = 630, and in the last case
    // world y is 1 - 2.5 = -1.5, stored as -1.
    const Case cases[] = {
        {"scroll only", 0, 0, 1, 100, 50, 300, 200, 300, 200, 400, 250},
        {"zoom 2 magnifies about the centre", 0, 0, 2, 0, 0, 300, 540, 630, 540, 630, 540},
        {"the centre maps to itself", 0, 0, 2, 0, 0, 960, 540, 960, 540, 960, 540},
        {"camera offset", 100, 20, 1, 0, 0, 150, 30, 50, 10, 50, 10},
        {"-0.75 truncates to 0", 0.75, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {"-1.5 truncates to -1", 1.5, 1.5, 1, 0, 0, 0, 0, -1, -1, -1, -1},
        {"world -1.5 truncates to -1", 0, 0, 1, -1.5, -2.5, 0, 1, 0, 1, -1, -1},
    };
    // The camera and pointer are reused, so each case sets every camera field the mapping reads.
    for (const Case& c : cases) {
        camera->x = c.camX;
        camera->y = c.camY;
        camera->set_zoom(c.zoom);
        camera->scroll->set(c.scrollX, c.scrollY);
        pointer->at(c.gx, c.gy);
        EXPECT_EQ(pointer->screenX, c.screenX) << c.what;
        EXPECT_EQ(pointer->screenY, c.screenY) << c.what;
        EXPECT_EQ(pointer->x, c.x) << c.what;
        EXPECT_EQ(pointer->y, c.y) << c.what;
    }
}

TEST_F(PointerTest, PositionQueriesForAnyCamera) {
    camera->scroll->set(10, 20);
    pointer->at(300, 200);
    // With no camera and no point given, the global camera is used and a point is taken from the
    // pool; put hands it back at the end.
    auto p = pointer->getScreenPosition();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->_inPool) << "a new point from the pool";
    EXPECT_DOUBLE_EQ(p->x, 300);
    auto other = OrbCamera::make(40, 0, 640, 360, 1);
    other->set_zoom(2);
    other->scroll->set(5, 5);
    pointer->getScreenPosition(other, p);
    // For the other camera (width 640, zoom 2, x 40): (320 + 260) / 2 = 290. The world position
    // adds its scroll of 5. The view position gives the same 290, as 130 plus the margin of 160.
    EXPECT_DOUBLE_EQ(p->x, (1 * 320 + (300 - 40)) / 2.0);
    pointer->getWorldPosition(other, p);
    EXPECT_DOUBLE_EQ(p->x, 5 + (320 + 260) / 2.0);
    EXPECT_DOUBLE_EQ(p->y, 5 + (180 + 200) / 2.0);
    pointer->getPositionInCameraView(other, p);
    EXPECT_DOUBLE_EQ(p->x, (300 - 40) / 2.0 + other->viewMarginX);
    EXPECT_DOUBLE_EQ(other->viewMarginX, 160);
    // getPosition reads the world position on the global camera: 300 + 10 and 200 + 20.
    pointer->getPosition(p);
    EXPECT_DOUBLE_EQ(p->x, 310);
    EXPECT_DOUBLE_EQ(p->y, 220);
    p->put();
}

TEST_F(PointerTest, AScaleOfZeroKeepsThePreviousPosition) {
    // The stored global position is the given one divided by the scale: 300 / 2 = 150 and 200 / 4
    // = 50.
    OrbG::scaleMode->scale->set(2, 4);
    pointer->at(300, 200);
    EXPECT_EQ(pointer->gx(), 150);
    EXPECT_EQ(pointer->gy(), 50);
    // A scale of 0 leaves the stored position as it was, and world x stays at 150 with it.
    OrbG::scaleMode->scale->set(0, 0);
    pointer->at(300, 200);
    EXPECT_EQ(pointer->gx(), 150);
    EXPECT_EQ(pointer->gy(), 50);
    EXPECT_EQ(pointer->x, 150);
    // NaN acts per axis: x keeps 150, while y is still updated to 10 / 1 = 10.
    OrbG::scaleMode->scale->set(std::numeric_limits<double>::quiet_NaN(), 1);
    pointer->at(10, 10);
    EXPECT_EQ(pointer->gx(), 150);
    EXPECT_EQ(pointer->gy(), 10);
}

TEST_F(PointerTest, OverlapsObjectsAndGroups) {
    using Group = orb::group::OrbTypedGroup<orb::OrbObject>;
    // hit spans 100 to 150 on both axes, so 120, 130 is inside. The point 150, 100 lies on hit's
    // right edge and on the left and top edges of right.
    auto hit = orb::OrbObject::make(100, 100, 50, 50);
    auto miss = orb::OrbObject::make(400, 400, 10, 10);
    pointer->at(120, 130);
    EXPECT_TRUE(pointer->overlaps(hit));
    EXPECT_FALSE(pointer->overlaps(miss));
    auto right = orb::OrbObject::make(150, 100, 10, 10);
    pointer->at(150, 100);
    EXPECT_FALSE(pointer->overlaps(hit)) << "right edge exclusive";
    EXPECT_TRUE(pointer->overlaps(right)) << "left and top edges inclusive";

    // A group overlaps when any member that exists overlaps, and nested groups are searched too.
    pointer->at(120, 130);
    auto group = Group::make();
    EXPECT_FALSE(pointer->overlaps(group)) << "empty group";
    group->add(hit);
    group->add(miss);
    EXPECT_TRUE(pointer->overlaps(group)) << "a later miss does not clear the hit";
    hit->exists = false;
    EXPECT_FALSE(pointer->overlaps(group)) << "members that do not exist are skipped";
    hit->exists = true;
    auto outer = orb::group::OrbTypedGroup<orb::OrbBasic>::make();
    auto inner = Group::make();
    outer->add(miss);
    outer->add(inner);
    EXPECT_FALSE(pointer->overlaps(outer));
    inner->add(hit);
    EXPECT_TRUE(pointer->overlaps(outer)) << "a nested group's member";

    // A camera chooses the screen of the object, not the point tested.
    auto scrolled = OrbCamera::make(0, 0, 1920, 1080, 1);
    // Under a scroll of 100 the point's world x becomes 220. With a scroll factor of 0 the object
    // no longer shifts with it, so 220 falls outside 100 to 150.
    scrolled->scroll->set(100, 0);
    EXPECT_TRUE(pointer->overlaps(hit, scrolled)) << "both shift by the camera's scroll";
    hit->scrollFactor->set(0, 0);
    EXPECT_FALSE(pointer->overlaps(hit, scrolled)) << "a fixed object against the scrolled point";
    EXPECT_TRUE(pointer->overlaps(hit)) << "the default camera does not scroll";
}

}  // namespace
