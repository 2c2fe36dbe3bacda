// The overlap quadtree on small hand-computed worlds: placement, pair tests,
// duplicates per node, callbacks and the pools.
#include "orb/system/OrbQuadTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbRect.h"
#include "orb/system/OrbLinkedList.h"

namespace {

using orb::OrbBasic;
using orb::OrbG;
using orb::OrbObject;
using orb::group::OrbGroup;
using orb::system::OrbLinkedList;
using orb::system::OrbQuadTree;
using ObjectRef = std::shared_ptr<OrbObject>;
using Pair = std::pair<ObjectRef, ObjectRef>;

class QuadTreeTest : public ::testing::Test {
protected:
    // worldBounds is global and each query replaces it, so it is restored after every test.
    void SetUp() override { savedBounds = OrbG::worldBounds; }
    void TearDown() override { OrbG::worldBounds = savedBounds; }

    // Runs one query over the world (x, y, w, h) with the given divisions.
    bool query(double x, double y, double w, double h, int divisions, std::shared_ptr<OrbBasic> a,
               std::shared_ptr<OrbBasic> b = nullptr, bool withProcess = false, bool processAnswer = true) {
        OrbG::worldBounds = orb::math::OrbRect::make(x, y, w, h);
        OrbG::worldDivisions = divisions;
        pairs.clear();
        processed = 0;
        // Pairs are kept in notify order, so the tests can check which object comes first.
        OrbQuadTree::NotifyCallback notify([this](ObjectRef p, ObjectRef q) { pairs.emplace_back(p, q); });
        // Left empty unless withProcess is set, which gives overlap no process step.
        OrbQuadTree::ProcessCallback process;
        if (withProcess)
            process = [this, processAnswer](ObjectRef, ObjectRef) {
                ++processed;
                return processAnswer;
            };
        const bool result = OrbG::overlap(std::move(a), std::move(b), notify, process);
        // The divisions go back to 6, the value the game-world test expects.
        OrbG::worldDivisions = 6;
        return result;
    }
    static ObjectRef obj(double x, double y, double w, double h) { return OrbObject::make(x, y, w, h); }
    static std::shared_ptr<OrbGroup> group(std::initializer_list<ObjectRef> members) {
        auto g = OrbGroup::make();
        for (const auto& m : members) g->add(m);
        return g;
    }
    // Counts the pair in either order; several tests expect the same pair more than once.
    int countOf(const ObjectRef& p, const ObjectRef& q) const {
        int n = 0;
        for (const auto& pr : pairs)
            n += (pr.first == p && pr.second == q) || (pr.first == q && pr.second == p);
        return n;
    }

    std::shared_ptr<orb::math::OrbRect> savedBounds;
    std::vector<Pair> pairs;
    int processed = 0;
};

// Nodes of the tree below node; leaves counts the nodes at depth 3 (which may
// not be divided further).
int countNodes(const OrbQuadTree& node, int depth, int& leaves) {
    // At depth 3 the game world splits into eighths: 1940 / 8 = 242.5 and 1100 / 8 = 137.5.
    int n = 1;
    if (depth == 3) {
        ++leaves;
        EXPECT_FALSE(node._canSubdivide);
        EXPECT_DOUBLE_EQ(node.width, 242.5);
        EXPECT_DOUBLE_EQ(node.height, 137.5);
    }
    // Empty child slots are skipped, so only the nodes actually made are counted.
    for (const auto* child :
         {&node._northWestTree, &node._northEastTree, &node._southEastTree, &node._southWestTree})
        if (*child) n += countNodes(**child, depth + 1, leaves);
    return n;
}

TEST_F(QuadTreeTest, TheGameWorldHasAtMostEightyFiveNodes) {
    // One small object strictly inside each of the 64 leaves of the game's
    // world (-10, -10, 1940, 1100): 242.5 x 137.5 leaves below 253 (_min).
    auto g = OrbGroup::make();
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) g->add(obj(-10 + 242.5 * i + 100, -10 + 137.5 * j + 50, 4, 4));
    OrbQuadTree::divisions = 6;
    auto root = OrbQuadTree::recycle(-10, -10, 1940, 1100);
    EXPECT_EQ(OrbQuadTree::_min, 253);
    root->load(g);
    // The objects are spaced apart, so no pair overlaps and execute returns false.
    EXPECT_FALSE(root->execute());
    int leaves = 0;
    const int nodes = countNodes(*root, 0, leaves);
    // 1 + 4 + 16 + 64 = 85, a full tree three levels deep.
    EXPECT_EQ(nodes, 85);
    EXPECT_EQ(leaves, 64);
    const int before = OrbQuadTree::_NUM_CACHED_QUAD_TREES;
    root->destroy();
    EXPECT_EQ(OrbQuadTree::_NUM_CACHED_QUAD_TREES - before, 85) << "every node back in the pool";
    // The pool works last in, first out, so the root, returned last, is on top.
    EXPECT_EQ(OrbQuadTree::_cachedTreesHead(), root) << "the root goes back on top";
    auto again = OrbQuadTree::recycle(0, 0, 10, 10);
    EXPECT_EQ(again, root) << "the next query's root is the same node";
    again->destroy();
}

TEST_F(QuadTreeTest, TouchingBoxesDoNotOverlap) {
    // a spans x 10 to 20 and b spans 20 to 30, sharing only an edge; c overlaps a by 0.5 in x, but
    // its y range of 25 to 35 misses a.
    auto a = obj(10, 10, 10, 10), b = obj(20, 10, 10, 10), c = obj(19.5, 25, 10, 10);
    EXPECT_FALSE(query(0, 0, 100, 100, 1, group({a, b})));
    EXPECT_TRUE(pairs.empty());
    EXPECT_FALSE(query(0, 0, 100, 100, 1, group({a, c}))) << "overlap in x only";
    auto d = obj(19.5, 19.5, 5, 5);
    // d overlaps a by 0.5 on both axes.
    EXPECT_TRUE(query(0, 0, 100, 100, 1, group({a, d})));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], Pair(a, d)) << "the earlier-listed object comes first";
}

TEST_F(QuadTreeTest, MovingObjectsAreTestedByTheirSweptHull) {
    auto mover = obj(100, 10, 10, 10);
    // last holds the previous position, so the hull runs from x 0 to 110.
    mover->last->x = 0;  // moved from 0 to 100 in its last step
    auto still = obj(50, 10, 10, 10);
    // One undivided node: the hull from 0, 110 wide, covers the still object.
    EXPECT_TRUE(query(0, 0, 200, 200, 1, group({mover, still})));
    EXPECT_EQ(countOf(mover, still), 1);
    // Divided: the current boxes lie in different quarters and share no node.
    auto mover2 = obj(150, 10, 10, 10);
    mover2->last->x = 0;
    // The split is at 200 / 2 = 100: mover2's box at 150 is in the east half, while still, at 50,
    // is in the west.
    EXPECT_FALSE(query(0, 0, 200, 200, 2, group({mover2, still})));
}

TEST_F(QuadTreeTest, APairListedAtSeveralNodesIsReportedAtEach) {
    // World 100 x 100 with divisions 2: _min 50, a root and four 50 x 50 leaves.
    auto big1 = obj(-5, -5, 110, 110), big2 = obj(-5, -5, 110, 110);
    auto nw = obj(10, 10, 5, 5), se = obj(70, 70, 5, 5);
    // List order matters: nw comes before the big objects and se after them, which decides where
    // the pairs are formed.
    EXPECT_TRUE(query(0, 0, 100, 100, 2, group({nw, big1, big2, se})));
    // Root: (big1, big2). NW leaf: nw, big1, big2. SE leaf, made after the
    // big ones were listed at the root: big1, big2, se.
    EXPECT_EQ(countOf(big1, big2), 3);
    EXPECT_EQ(countOf(nw, big1), 1);
    EXPECT_EQ(countOf(nw, big2), 1);
    EXPECT_EQ(countOf(se, big1), 1);
    EXPECT_EQ(countOf(se, big2), 1);
    EXPECT_EQ(countOf(nw, se), 0);
    // 3 for big1/big2, plus 2 for nw and 2 for se.
    EXPECT_EQ(pairs.size(), 7u);
}

TEST_F(QuadTreeTest, ObjectsThatTakeNoPart) {
    auto a = obj(10, 10, 10, 10), b = obj(12, 12, 10, 10);
    auto negative = obj(11, 11, 10, 10);
    // Negative allowCollisions, zero allowCollisions and exists false each keep an object out of
    // the query.
    negative->allowCollisions = -1;
    auto none = obj(11, 11, 10, 10);
    none->allowCollisions = 0;
    auto dead = obj(11, 11, 10, 10);
    dead->exists = false;
    EXPECT_TRUE(query(0, 0, 100, 100, 1, group({a, negative, none, dead, b})));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], Pair(a, b));
    // An empty group gives no pairs and false.
    EXPECT_FALSE(query(0, 0, 100, 100, 1, OrbGroup::make())) << "an empty group";
    EXPECT_TRUE(pairs.empty());
    // The only object that could pair with the small one takes no part, so there is no pair.
    EXPECT_FALSE(query(0, 0, 100, 100, 1, group({negative, obj(11, 11, 3, 3)})));
}

TEST_F(QuadTreeTest, GroupExistenceAndNesting) {
    auto a = obj(10, 10, 10, 10), b = obj(12, 12, 10, 10), c = obj(14, 14, 10, 10);
    auto outer = group({a});
    outer->exists = false;  // a group passed directly is walked anyway
    auto inner = group({b});
    outer->add(inner);
    auto gone = group({c});
    gone->exists = false;  // a nested group that does not exist is skipped
    outer->add(gone);
    // a and b pair; c is skipped with its group.
    EXPECT_TRUE(query(0, 0, 100, 100, 1, outer));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], Pair(a, b));
}

TEST_F(QuadTreeTest, TwoGroupsPairFirstWithSecond) {
    auto a = obj(10, 10, 10, 10), b = obj(12, 12, 10, 10), shared = obj(11, 11, 10, 10);
    auto first = group({a, shared}), second = group({b, shared});
    EXPECT_TRUE(query(0, 0, 100, 100, 1, first, second));
    for (const auto& p : pairs) {
        EXPECT_TRUE(p.first == a || p.first == shared) << "first argument from the first group";
        EXPECT_TRUE(p.second == b || p.second == shared);
        EXPECT_NE(p.first, p.second) << "an object in both groups is not paired with itself";
    }
    // Each object in the first group pairs with each overlapping object in the second, minus
    // shared with itself.
    EXPECT_EQ(pairs.size(), 3u);  // (a,b) (a,shared) (shared,b)
    // The same group twice is one group against itself.
    EXPECT_TRUE(query(0, 0, 100, 100, 1, first, first));
    EXPECT_EQ(pairs.size(), 1u);
}

TEST_F(QuadTreeTest, ProcessCallbackDecidesWhatCounts) {
    auto a = obj(10, 10, 10, 10), b = obj(12, 12, 10, 10);
    // The process callback refuses the pair: overlap returns false and notify is not called.
    EXPECT_FALSE(query(0, 0, 100, 100, 1, group({a, b}), nullptr, true, false));
    EXPECT_EQ(processed, 1);
    EXPECT_TRUE(pairs.empty()) << "no notify for a refused pair";
    EXPECT_TRUE(query(0, 0, 100, 100, 1, group({a, b}), nullptr, true, true));
    EXPECT_EQ(pairs.size(), 1u);
    OrbG::worldBounds = orb::math::OrbRect::make(0, 0, 100, 100);
    OrbG::worldDivisions = 1;
    // With no callbacks an overlapping pair still makes the result true.
    EXPECT_TRUE(OrbG::overlap(group({a, b}))) << "no notify callback still counts";
    OrbG::worldDivisions = 6;
}

TEST_F(QuadTreeTest, HandlersMayAddMembersDuringAQuery) {
    auto a = obj(10, 10, 10, 10), b = obj(12, 12, 10, 10);
    auto g = group({a, b});
    std::vector<ObjectRef> spawned;
    OrbG::worldBounds = orb::math::OrbRect::make(0, 0, 100, 100);
    OrbG::worldDivisions = 2;
    int calls = 0;
    // Each call adds 50 objects that overlap a and b.
    OrbQuadTree::NotifyCallback split([&](ObjectRef, ObjectRef) {
        ++calls;
        for (int i = 0; i < 50; ++i) {
            auto s = obj(11, 11, 10, 10);
            spawned.push_back(s);
            g->add(s);
        }
    });
    EXPECT_TRUE(OrbG::overlap(g, nullptr, split));
    EXPECT_EQ(calls, 1) << "objects added during the query take no part in it";
    // 2 original members plus the 50 added in the one call.
    EXPECT_EQ(g->length, 52);
    OrbG::worldDivisions = 6;
}

TEST(LinkedListPool, ADestroyedChainComesBackHeadFirst) {
    auto head = OrbLinkedList::recycle();
    head->next = OrbLinkedList::recycle();
    head->next->next = OrbLinkedList::recycle();
    OrbLinkedList* second = head->next.get();
    OrbLinkedList* third = second->next.get();
    const int before = OrbLinkedList::_NUM_CACHED_ORB_LIST;
    // Destroying the head pools all three links of the chain.
    head->destroy();
    EXPECT_EQ(OrbLinkedList::_NUM_CACHED_ORB_LIST, before + 3);
    EXPECT_FALSE(head->exists);
    // Already pooled, so the count stays the same.
    head->destroy();  // already pooled: nothing
    EXPECT_EQ(OrbLinkedList::_NUM_CACHED_ORB_LIST, before + 3);
    // They come back in the order head, second, third.
    auto r1 = OrbLinkedList::recycle(), r2 = OrbLinkedList::recycle(), r3 = OrbLinkedList::recycle();
    EXPECT_EQ(r1, head);
    EXPECT_EQ(r2.get(), second);
    EXPECT_EQ(r3.get(), third);
    // A recycled link is live again, with next and object cleared.
    EXPECT_TRUE(r1->exists);
    EXPECT_EQ(r1->next, nullptr);
    EXPECT_EQ(r1->object, nullptr);
}

}  // namespace
