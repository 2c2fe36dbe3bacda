#pragma once
// The broad phase of OrbG::overlap: a region quadtree over the world bounds,
// built for one query from the live, collidable objects of one or two
// groups, walked once to test candidate pairs by their swept boxes, and torn
// down again. Tree nodes and list nodes come from free lists and go back to
// them, and the query's working values are statics, so a query allocates
// nothing once the pools are warm. One query runs at a time: its callbacks
// must not start another.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/math/OrbRect.h"
#include "runtime/Func.h"

namespace orb {
class OrbBasic;
class OrbObject;
}  // namespace orb

namespace orb::system {

class OrbLinkedList;

class OrbQuadTree : public math::OrbRect {
    ORB_CLASS(OrbQuadTree, math::OrbRect)

    using ObjectRef = std::shared_ptr<OrbObject>;
    using ProcessCallback = runtime::Func<bool(ObjectRef, ObjectRef)>;
    using NotifyCallback = runtime::Func<void(ObjectRef, ObjectRef)>;

    void construct(double x, double y, double width, double height, OrbQuadTree* parent = nullptr);

    // A node over the bounds, from the pool or new.
    static std::shared_ptr<OrbQuadTree> recycle(double x, double y, double width, double height,
                                                OrbQuadTree* parent = nullptr);
    void reset(double x, double y, double width, double height, OrbQuadTree* parent = nullptr);
    // first and second: an object or anything that resolves to a group.
    void load(const std::shared_ptr<OrbBasic>& objectOrGroup1,
              const std::shared_ptr<OrbBasic>& objectOrGroup2 = nullptr,
              NotifyCallback notifyCallback = nullptr, ProcessCallback processCallback = nullptr);
    void add(const std::shared_ptr<OrbBasic>& objectOrGroup, int list);
    void addObject();
    void addToList();
    bool execute();
    bool overlapNode();
    // Pools this node, its descendants and all their list nodes.
    void destroy() override;

    bool exists = false;
    bool _canSubdivide = false;
    std::shared_ptr<OrbLinkedList> _headA, _tailA, _headB, _tailB;
    std::shared_ptr<OrbQuadTree> _northWestTree, _northEastTree, _southEastTree, _southWestTree;
    double _leftEdge = 0, _rightEdge = 0, _topEdge = 0, _bottomEdge = 0;
    double _halfWidth = 0, _halfHeight = 0, _midpointX = 0, _midpointY = 0;
    std::shared_ptr<OrbQuadTree> next;

    static int divisions;
    static int _min;
    static ObjectRef _object;
    static double _objectLeftEdge, _objectTopEdge, _objectRightEdge, _objectBottomEdge;
    static int _list;
    static bool _useBothLists;
    static ProcessCallback _processingCallback;
    static NotifyCallback _notifyCallback;
    static std::shared_ptr<OrbLinkedList> _iterator;
    static double _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight;
    static double _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight;
    static int _NUM_CACHED_QUAD_TREES;
    // Top of the pool; the pool lives to the end of the process.
    static std::shared_ptr<OrbQuadTree>& _cachedTreesHead();

private:
    void placeInto(std::shared_ptr<OrbQuadTree>& child, double left, double top);
    static void append(std::shared_ptr<OrbLinkedList>& tail, const ObjectRef& object);
    static void copyList(const std::shared_ptr<OrbLinkedList>& from, std::shared_ptr<OrbLinkedList>& tail);
};

}  // namespace orb::system
