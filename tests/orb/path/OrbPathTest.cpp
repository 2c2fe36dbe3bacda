/*
 * Tests OrbPath, which steers an OrbObject through a list of point nodes. start binds the object,
 * speed, mode, rotation flag and axes, after which the object's own update drives the path. Each
 * update measures the distance to the current node along the followed axes and snaps to the node
 * when one step's travel reaches it. advancePath then picks the next index for the mode, fires
 * onComplete at an end, and aims the velocity at the next node through calculateVelocity. destroy
 * returns the nodes to the point pool and drops the callback and object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orb/OrbObject.h"
#include "orb/path/OrbPath.h"

using orb::OrbObject;
using orb::math::OrbPoint;
using orb::path::OrbPath;

namespace {

// The nodes come from the point pool through get, so destroy can hand them back.
OrbPath::Nodes nodes(std::initializer_list<std::pair<double, double>> coords) {
    OrbPath::Nodes out;
    for (auto [x, y] : coords) out.push_back(OrbPoint::get(x, y));
    return out;
}

// The index of the node that each snap lands on, recorded by the x position.
struct Journey {
    // A zero-sized object at the origin, so node positions need no centring offset.
    std::shared_ptr<OrbObject> obj = OrbObject::make(0, 0, 0, 0);
    std::shared_ptr<OrbPath> path;
    int completions = 0;

    Journey(OrbPath::Nodes n, int mode, double speed = 100) {
        path = OrbPath::make(n);
        path->start(obj, speed, mode);
        // The callback is set after start and only counts completions.
        path->onComplete = [this](std::shared_ptr<OrbPath>) { ++completions; };
    }
    // One update with a step long enough to reach any node at once.
    void step() { obj->update(1.0); }
};

}  // namespace

// Popping from the caller's vector leaves the path's two nodes, but the first node is the same
// point object. The remaining checks are the defaults of a new path.
TEST(OrbPath, ConstructorCopiesTheArrayButSharesThePoints) {
    auto n = nodes({{1, 2}, {3, 4}});
    auto path = OrbPath::make(n);
    n.pop_back();
    ASSERT_EQ(path->_nodes.size(), 2u);
    EXPECT_EQ(path->_nodes[0].get(), n[0].get());
    EXPECT_FALSE(path->active);
    EXPECT_EQ(path->axes, OrbPath::AXES_XY);
    EXPECT_EQ(path->_mode, OrbPath::ONCE_FORWARD);
    EXPECT_TRUE(path->autoCenter);
    EXPECT_TRUE(OrbPath::make()->_nodes.empty());
}

TEST(OrbPath, NodeWithinOneStepIsSnappedAndTheNextOneHeadedFor) {
    auto obj = OrbObject::make(0, 0, 0, 0);
    auto path = OrbPath::make(nodes({{1, 0}, {1, 100}}));
    path->start(obj, 100);
    // The snap puts the object on (1, 0). The velocity then points down at (1, 100) with the full
    // speed 100, and the angle is 90 degrees.
    path->update(1.0 / 60);  // 1.67 px of travel > 1 px to the first node
    EXPECT_DOUBLE_EQ(obj->x, 1);
    EXPECT_DOUBLE_EQ(obj->y, 0);
    EXPECT_EQ(path->nodeIndex, 1);
    EXPECT_DOUBLE_EQ(obj->velocity->x, 0);
    EXPECT_DOUBLE_EQ(obj->velocity->y, 100);
    EXPECT_DOUBLE_EQ(path->angle, 90);
}

// The node (0, 50) is 0 away along x but 50 away along y. One step covers 10 * 0.1 = 1 px, so only
// AXES_X reaches it.
TEST(OrbPath, DistanceIsMeasuredAlongTheFollowedAxis) {
    // Same x, far in y: reached along x, not along both axes.
    for (auto [axes, reached] : {std::pair{OrbPath::AXES_X, true}, std::pair{OrbPath::AXES_XY, false},
                                 std::pair{OrbPath::AXES_Y, false}}) {
        auto obj = OrbObject::make(0, 0, 0, 0);
        auto path = OrbPath::make(nodes({{0, 50}, {100, 50}}));
        path->start(obj, 10, OrbPath::ONCE_FORWARD, false, axes);
        path->update(0.1);
        EXPECT_EQ(path->nodeIndex, reached ? 1 : 0) << axes;
        // Snapping along x only leaves y alone.
        EXPECT_DOUBLE_EQ(obj->y, 0) << axes;
    }
}

// After reaching the last node, the object sits on it with zero velocity, and later updates do not
// complete the path again.
TEST(OrbPath, OnceForwardEndsOnTheLastNodeStoppedAndCompletesOnce) {
    Journey j(nodes({{10, 0}, {20, 0}, {30, 0}}), OrbPath::ONCE_FORWARD);
    for (int i = 0; i < 6; ++i) j.step();
    EXPECT_EQ(j.completions, 1);
    EXPECT_FALSE(j.path->active);
    EXPECT_TRUE(j.path->finished);
    EXPECT_DOUBLE_EQ(j.obj->x, 30);
    EXPECT_DOUBLE_EQ(j.obj->velocity->x, 0);
    EXPECT_DOUBLE_EQ(j.obj->velocity->y, 0);
    EXPECT_EQ(j.path->nodeIndex, 2);
}

// Each advance is called directly, so the expected index lists trace each mode without any
// movement.
TEST(OrbPath, ModesStepThroughTheNodesInTheirOrder) {
    struct Case {
        int mode;
        int nodeCount;
        std::vector<int> indices;  // nodeIndex after each advance
        int completions;
        bool ends;
    };
    const Case cases[] = {
        {OrbPath::ONCE_FORWARD, 3, {1, 2, 2}, 1, true},
        {OrbPath::ONCE_BACKWARD, 3, {1, 0, 0}, 1, true},
        {OrbPath::CYCLE_FORWARD, 3, {1, 2, 0, 1, 2, 0}, 2, false},
        {OrbPath::CYCLE_BACKWARD, 3, {1, 0, 2, 1, 0, 2}, 2, false},
        {OrbPath::PING_PONG, 3, {1, 2, 1, 0, 1, 2, 1}, 3, false},
        {OrbPath::PING_PONG, 1, {0, 0, 0}, 3, false},
        {0x777, 3, {1, 2, 2}, 1, true},  // a value outside the table runs once forward
    };
    for (const auto& c : cases) {
        OrbPath::Nodes n;
        for (int i = 0; i < c.nodeCount; ++i) n.push_back(OrbPoint::get(i * 10, 0));
        Journey j(n, c.mode);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.indices.size(); ++i) {
            // The returned node is always the one at the new nodeIndex.
            auto node = j.path->advancePath(false);
            seen.push_back(j.path->nodeIndex);
            EXPECT_EQ(node.get(), j.path->_nodes[static_cast<std::size_t>(j.path->nodeIndex)].get());
        }
        EXPECT_EQ(seen, c.indices) << "mode " << c.mode << " over " << c.nodeCount;
        EXPECT_EQ(j.completions, c.completions) << "mode " << c.mode;
        EXPECT_EQ(j.path->finished, c.ends) << "mode " << c.mode;
        EXPECT_EQ(j.path->active, !c.ends) << "mode " << c.mode;
    }
}

// With autoCenter, the 10 by 10 object's corner goes to (100 - 5, 50 - 5) = (95, 45). Without it,
// the corner goes onto the node.
TEST(OrbPath, AutoCenterPutsTheObjectsCentreOnTheNode) {
    auto obj = OrbObject::make(0, 0, 10, 10);
    auto path = OrbPath::make(nodes({{100, 50}}));
    path->start(obj);
    path->advancePath();
    EXPECT_DOUBLE_EQ(obj->x, 95);
    EXPECT_DOUBLE_EQ(obj->y, 45);
    path->autoCenter = false;
    path->nodeIndex = 0;
    path->advancePath();
    EXPECT_DOUBLE_EQ(obj->x, 100);
    EXPECT_DOUBLE_EQ(obj->y, 50);
}

TEST(OrbPath, VelocityPointsAtTheNodeWithTheSpeedsLength) {
    struct Case {
        double nx, ny;
        double vx, vy, angle;
    };
    // 100 * sqrt(2) / 2 is about 70.71 per axis, so the diagonal velocity still has length 100.
    const double h = 100 * std::sqrt(2.0) / 2;
    const Case cases[] = {
        {50, 0, 0, -100, -90},  // straight above
        {50, 100, 0, 100, 90},  // straight below
        {0, 50, -100, 0, 180},  // to the left
        {100, 50, 100, 0, 0},   // to the right
        {51, 51, h, h, 45},     // diagonal (1, 1)
    };
    for (const auto& c : cases) {
        auto obj = OrbObject::make(50, 50, 0, 0);
        // The starting (7, 7) must be overwritten in both components.
        obj->velocity->set(7, 7);
        auto path = OrbPath::make(nodes({{c.nx, c.ny}}));
        path->start(obj, 100);
        path->calculateVelocity(path->_nodes[0], false, false);
        // The reference point is the one last computed.
        OrbPath::scratchPoint()->set(50, 50);
        path->calculateVelocity(path->_nodes[0], false, false);
        EXPECT_NEAR(obj->velocity->x, c.vx, 1e-9) << c.nx << "," << c.ny;
        EXPECT_NEAR(obj->velocity->y, c.vy, 1e-9) << c.nx << "," << c.ny;
        EXPECT_NEAR(path->angle, c.angle, 1e-9) << c.nx << "," << c.ny;
    }
}

// The node (-30, 40) lies left of and below (0, 0).
TEST(OrbPath, OneAxisVelocityLeavesTheOtherComponent) {
    auto obj = OrbObject::make(0, 0, 0, 0);
    obj->velocity->set(7, 7);
    auto path = OrbPath::make(nodes({{-30, 40}}));
    path->start(obj, 20, OrbPath::ONCE_FORWARD, false, OrbPath::AXES_X);
    OrbPath::scratchPoint()->set(0, 0);
    // With only the first flag set, x gets the full speed toward the node (-20), and y keeps its
    // 7.
    path->calculateVelocity(path->_nodes[0], true, false);
    EXPECT_DOUBLE_EQ(obj->velocity->x, -20);
    EXPECT_DOUBLE_EQ(obj->velocity->y, 7);
    OrbPath::scratchPoint()->set(0, 0);
    // With only the second flag set, y becomes +20 toward the node, and x keeps the -20 from the
    // first call.
    path->calculateVelocity(path->_nodes[0], false, true);
    EXPECT_DOUBLE_EQ(obj->velocity->x, -20);
    EXPECT_DOUBLE_EQ(obj->velocity->y, 20);
}

// immovable is forced on by the first update, not by start. It is restored to the object's earlier
// false value both on arrival and on cancel. A 100 px trip at 1 px per update needs about 100
// updates, within the 200 allowed.
TEST(OrbPath, ImmovableIsForcedForTheJourneyAndRestoredAtTheEnd) {
    for (bool cancelEarly : {false, true}) {
        auto obj = OrbObject::make(0, 0, 0, 0);
        auto path = OrbPath::make(nodes({{100, 0}}));
        path->immovable = true;
        path->start(obj, 10);
        EXPECT_FALSE(obj->immovable);
        obj->update(0.1);
        EXPECT_TRUE(obj->immovable);
        if (cancelEarly)
            path->cancel();
        else
            for (int i = 0; i < 200 && path->active; ++i) obj->update(0.1);
        EXPECT_FALSE(path->active);
        EXPECT_FALSE(obj->immovable);
        EXPECT_FALSE(path->_wasObjectImmovable.has_value());
        EXPECT_DOUBLE_EQ(obj->velocity->x, 0);
    }
}

// A speed of 0 leaves the velocity and the active flag as they were.
TEST(OrbPath, SpeedZeroLeavesTheVelocityUntouched) {
    auto obj = OrbObject::make(0, 0, 0, 0);
    obj->set_moves(false);
    auto path = OrbPath::make(nodes({{100, 0}}));
    path->start(obj, 0);
    obj->velocity->set(3, 4);
    obj->update(0.1);
    EXPECT_DOUBLE_EQ(obj->velocity->x, 3);
    EXPECT_DOUBLE_EQ(obj->velocity->y, 4);
    EXPECT_TRUE(path->active);
}

// The node lies straight below, at 90 degrees. With the offset of 10, the object's angle becomes
// 100 and its angular velocity is cleared.
TEST(OrbPath, AutoRotateTurnsTheObjectAlongItsWay) {
    auto obj = OrbObject::make(0, 0, 0, 0);
    obj->set_moves(false);
    obj->angularVelocity = 5;
    auto path = OrbPath::make(nodes({{0, 100}}));
    path->start(obj, 10, OrbPath::ONCE_FORWARD, true);
    path->angleOffset = 10;
    obj->update(0.1);
    EXPECT_DOUBLE_EQ(obj->angle, 100);
    EXPECT_DOUBLE_EQ(obj->angularVelocity, 0);
}

// A path with no nodes does nothing on update and stays active.
TEST(OrbPath, NoNodesOrAnIndexOutsideThemIsSkipped) {
    auto obj = OrbObject::make(0, 0, 0, 0);
    obj->set_moves(false);
    auto empty = OrbPath::make();
    empty->object = obj;
    empty->active = true;
    empty->speed = 10;
    obj->velocity->set(1, 2);
    empty->update(1);
    EXPECT_DOUBLE_EQ(obj->velocity->x, 1);
    EXPECT_TRUE(empty->active);

    auto path = OrbPath::make(nodes({{10, 0}, {20, 0}}));
    path->start(obj, 10);
    // Each index outside 0..1 is skipped: the index is kept and neither position nor velocity
    // changes.
    for (int index : {-1, 2, 1000}) {
        path->nodeIndex = index;
        path->update(1);
        EXPECT_EQ(path->nodeIndex, index);
        EXPECT_DOUBLE_EQ(obj->velocity->x, 1);
        EXPECT_DOUBLE_EQ(obj->x, 0);
    }
    // advancePath off the end of an empty list gives none.
    empty->_mode = OrbPath::CYCLE_FORWARD;
    EXPECT_EQ(empty->advancePath(), nullptr);
}

// At speed 100, the node 5 px away is reached in the first update, and the callback drops the
// object. The velocity stays (1, 1) because the update stops after the callback instead of zeroing
// it as in the once-forward test.
TEST(OrbPath, CompletionCallbackMayDropTheObject) {
    auto obj = OrbObject::make(0, 0, 0, 0);
    auto path = OrbPath::make(nodes({{5, 0}}));
    path->start(obj, 100);
    path->onComplete = [&](std::shared_ptr<OrbPath> p) { p->object.reset(); };
    obj->velocity->set(1, 1);
    path->update(1);
    EXPECT_DOUBLE_EQ(obj->x, 5);
    EXPECT_DOUBLE_EQ(obj->velocity->x, 1);  // the step ended after the callback
}

// destroy empties the node list, puts both points in the pool, clears onComplete and releases the
// object.
TEST(OrbPath, DestroyReturnsTheNodesToThePool) {
    auto n = nodes({{1, 1}, {2, 2}});
    auto path = OrbPath::make(n);
    path->onComplete = [](std::shared_ptr<OrbPath>) {};
    path->destroy();
    EXPECT_TRUE(path->_nodes.empty());
    EXPECT_TRUE(n[0]->_inPool);
    EXPECT_TRUE(n[1]->_inPool);
    EXPECT_FALSE(path->onComplete);
    EXPECT_EQ(path->get_object(), nullptr);
}
