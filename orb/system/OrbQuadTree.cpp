/*
 * Builds a region quadtree for one overlap query and walks it to report pairs whose swept boxes
 * intersect. A caller gets a root from recycle and fills it with load, which puts each live,
 * collidable object into list A or B at every node its box reaches. execute then tests pairs node
 * by node through the callbacks, and destroy returns every tree and list node to its pool. The
 * object being placed or tested, its edges, the list index and the callbacks are statics shared by
 * all nodes, so addObject and overlapNode read what add and execute set just before.
 */
#include "orb/system/OrbQuadTree.h"

#include <cmath>

#include "orb/OrbObject.h"
#include "orb/group/OrbGroupBase.h"
#include "orb/system/OrbLinkedList.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"

namespace orb::system {

int OrbQuadTree::divisions = 0;
int OrbQuadTree::_min = 0;
OrbQuadTree::ObjectRef OrbQuadTree::_object;
double OrbQuadTree::_objectLeftEdge = 0, OrbQuadTree::_objectTopEdge = 0, OrbQuadTree::_objectRightEdge = 0,
       OrbQuadTree::_objectBottomEdge = 0;
int OrbQuadTree::_list = 0;
bool OrbQuadTree::_useBothLists = false;
OrbQuadTree::ProcessCallback OrbQuadTree::_processingCallback;
OrbQuadTree::NotifyCallback OrbQuadTree::_notifyCallback;
std::shared_ptr<OrbLinkedList> OrbQuadTree::_iterator;
double OrbQuadTree::_objectHullX = 0, OrbQuadTree::_objectHullY = 0, OrbQuadTree::_objectHullWidth = 0,
       OrbQuadTree::_objectHullHeight = 0;
double OrbQuadTree::_checkObjectHullX = 0, OrbQuadTree::_checkObjectHullY = 0,
       OrbQuadTree::_checkObjectHullWidth = 0, OrbQuadTree::_checkObjectHullHeight = 0;
int OrbQuadTree::_NUM_CACHED_QUAD_TREES = 0;

std::shared_ptr<OrbQuadTree>& OrbQuadTree::_cachedTreesHead() {
    static auto* head = new std::shared_ptr<OrbQuadTree>();
    return *head;
}

void OrbQuadTree::construct(double x_, double y_, double width_, double height_, OrbQuadTree* parent) {
    OrbRect::construct(x_, y_, width_, height_);
    reset(x_, y_, width_, height_, parent);
}

std::shared_ptr<OrbQuadTree> OrbQuadTree::recycle(double x, double y, double width, double height,
                                                  OrbQuadTree* parent) {
    auto& head = _cachedTreesHead();
    if (head) {
        auto node = head;
        head = node->next;
        node->next = nullptr;
        _NUM_CACHED_QUAD_TREES -= 1;
        node->reset(x, y, width, height, parent);
        return node;
    }
    return make(x, y, width, height, parent);
}

// tail always points at the list's last node. The single node of an empty list is filled in place
// before any new node is added.
void OrbQuadTree::append(std::shared_ptr<OrbLinkedList>& tail, const ObjectRef& object) {
    if (tail->object) {
        auto node = OrbLinkedList::recycle();
        tail->next = node;
        tail = node;
    }
    tail->object = object;
}

void OrbQuadTree::copyList(const std::shared_ptr<OrbLinkedList>& from, std::shared_ptr<OrbLinkedList>& tail) {
    // An empty source list (a head without an object) copies nothing.
    if (!from || !from->object) return;
    for (OrbLinkedList* n = from.get(); n; n = n->next.get()) append(tail, n->object);
}

void OrbQuadTree::reset(double x_, double y_, double width_, double height_, OrbQuadTree* parent) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    exists = true;
    _headA = _tailA = OrbLinkedList::recycle();
    _headB = _tailB = OrbLinkedList::recycle();
    if (parent) {
        // A new child starts with every object its parent already holds, so objects that covered
        // the parent are also tested in the child.
        copyList(parent->_headA, _tailA);
        copyList(parent->_headB, _tailB);
    } else {
        const int parts = 2 * divisions;
        // This is the smallest node side. A 640 by 480 root with divisions 6 gives floor(1120 /
        // 12) = 93, so nodes split down to 80 by 60, where both sides are at most 93.
        _min = runtime::toInt(std::floor((width_ + height_) / static_cast<double>(parts)));
    }
    _canSubdivide = width_ > _min || height_ > _min;
    _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
    _leftEdge = x_;
    _rightEdge = x_ + width_;
    _halfWidth = width_ * 0.5;
    _midpointX = _leftEdge + _halfWidth;
    _topEdge = y_;
    _bottomEdge = y_ + height_;
    _halfHeight = height_ * 0.5;
    _midpointY = _topEdge + _halfHeight;
}

void OrbQuadTree::load(const std::shared_ptr<OrbBasic>& objectOrGroup1,
                       const std::shared_ptr<OrbBasic>& objectOrGroup2, NotifyCallback notifyCallback,
                       ProcessCallback processCallback) {
    // The first argument always fills list A. With a second argument, execute tests A against B;
    // otherwise it tests A against itself.
    add(objectOrGroup1, 0);
    if (objectOrGroup2) {
        add(objectOrGroup2, 1);
        _useBothLists = true;
    } else {
        _useBothLists = false;
    }
    _notifyCallback = std::move(notifyCallback);
    _processingCallback = std::move(processCallback);
}

void OrbQuadTree::add(const std::shared_ptr<OrbBasic>& objectOrGroup, int list) {
    _list = list;
    auto place = [this](const std::shared_ptr<OrbBasic>& basic) {
        auto object = std::dynamic_pointer_cast<OrbObject>(basic);
        if (!object) return;
        _object = object;
        // Only existing objects with collisions enabled are placed. Their edges are staged in the
        // statics that addObject reads.
        if (object->exists && object->allowCollisions != 0) {
            _objectLeftEdge = object->x;
            _objectTopEdge = object->y;
            _objectRightEdge = object->x + object->get_width();
            _objectBottomEdge = object->y + object->get_height();
            addObject();
        }
    };
    if (auto group = group::OrbGroupBase::resolveGroup(objectOrGroup)) {
        const int length = group->length;
        for (int i = 0; i < length; ++i) {
            auto member = group->basicMemberAt(i);
            if (!member || !member->exists) continue;
            // Nested groups are walked recursively into the same list.
            if (group::OrbGroupBase::resolveGroup(member)) {
                add(member, list);
                continue;
            }
            place(member);
        }
        return;
    }
    if (objectOrGroup) place(objectOrGroup);
}

void OrbQuadTree::placeInto(std::shared_ptr<OrbQuadTree>& child, double left, double top) {
    // A missing child is first created over that quadrant, copying this node's lists, and then the
    // object goes on down into it.
    if (!child) child = recycle(left, top, _halfWidth, _halfHeight, this);
    child->addObject();
}

void OrbQuadTree::addObject() {
    const double l = _objectLeftEdge, t = _objectTopEdge, r = _objectRightEdge, b = _objectBottomEdge;
    if (!_canSubdivide) {
        addToList();
        return;
    }
    // An object that covers the whole node stays here, and addToList also hands it to the children
    // that already exist.
    if (_leftEdge >= l && _rightEdge <= r && _topEdge >= t && _bottomEdge <= b) {
        addToList();
        return;
    }
    // An object strictly inside one quadrant, sharing no edge with it, goes to that child only.
    // For example, in a node from 0 to 640, edges 100 to 200 lie inside the west half.
    if (l > _leftEdge && r < _midpointX) {
        if (t > _topEdge && b < _midpointY) {
            placeInto(_northWestTree, _leftEdge, _topEdge);
            return;
        }
        if (t > _midpointY && b < _bottomEdge) {
            placeInto(_southWestTree, _leftEdge, _midpointY);
            return;
        }
    }
    if (l > _midpointX && r < _rightEdge) {
        if (t > _topEdge && b < _midpointY) {
            placeInto(_northEastTree, _midpointX, _topEdge);
            return;
        }
        if (t > _midpointY && b < _bottomEdge) {
            placeInto(_southEastTree, _midpointX, _midpointY);
            return;
        }
    }
    // Otherwise the object goes to every quadrant its box overlaps. A box spanning x 300 to 340 in
    // a node from 0 to 640 reaches both west and east.
    if (r > _leftEdge && l < _midpointX && b > _topEdge && t < _midpointY)
        placeInto(_northWestTree, _leftEdge, _topEdge);
    if (r > _midpointX && l < _rightEdge && b > _topEdge && t < _midpointY)
        placeInto(_northEastTree, _midpointX, _topEdge);
    if (r > _midpointX && l < _rightEdge && b > _midpointY && t < _bottomEdge)
        placeInto(_southEastTree, _midpointX, _midpointY);
    if (r > _leftEdge && l < _midpointX && b > _midpointY && t < _bottomEdge)
        placeInto(_southWestTree, _leftEdge, _midpointY);
}

void OrbQuadTree::addToList() {
    append(_list == 0 ? _tailA : _tailB, _object);
    if (!_canSubdivide) return;
    if (_northWestTree) _northWestTree->addToList();
    if (_northEastTree) _northEastTree->addToList();
    if (_southEastTree) _southEastTree->addToList();
    if (_southWestTree) _southWestTree->addToList();
}

bool OrbQuadTree::execute() {
    bool result = false;
    if (_headA->object) {
        for (auto n = _headA; n; n = n->next) {
            _object = n->object;
            // With two lists, each A object is tested against all of B. With one list, it is
            // tested only against the objects after it, so each pair in a node is tested once.
            _iterator = _useBothLists ? _headB : n->next;
            if (_object && _object->exists && _object->allowCollisions > 0 && _iterator &&
                _iterator->object) {
                if (overlapNode()) result = true;
            }
        }
    }
    // Every child is walked even after a hit, so all pairs are reported. The result says whether
    // any pair passed.
    if (_northWestTree && _northWestTree->execute()) result = true;
    if (_northEastTree && _northEastTree->execute()) result = true;
    if (_southEastTree && _southEastTree->execute()) result = true;
    if (_southWestTree && _southWestTree->execute()) result = true;
    return result;
}

namespace {
// The box swept from the object's previous position to its current one.
void hull(const OrbObject& o, double& hx, double& hy, double& hw, double& hh) {
    // Example: x 10, last x 4 and width 8 give hx 4 and hw 14, which spans both positions, 4 to 12
    // and 10 to 18.
    hx = o.x < o.last->x ? o.x : o.last->x;
    hy = o.y < o.last->y ? o.y : o.last->y;
    const double dx = o.x - o.last->x;
    const double dy = o.y - o.last->y;
    hw = const_cast<OrbObject&>(o).get_width() + (dx > 0 ? dx : -dx);
    hh = const_cast<OrbObject&>(o).get_height() + (dy > 0 ? dy : -dy);
}
}  // namespace

bool OrbQuadTree::overlapNode() {
    hull(*_object, _objectHullX, _objectHullY, _objectHullWidth, _objectHullHeight);
    bool result = false;
    while (_iterator) {
        const ObjectRef& other = _iterator->object;
        if (other && other != _object && other->exists && other->allowCollisions > 0) {
            hull(*other, _checkObjectHullX, _checkObjectHullY, _checkObjectHullWidth, _checkObjectHullHeight);
            // The comparisons are strict, so boxes that only touch at an edge do not count as
            // overlapping.
            if (_checkObjectHullX < _objectHullX + _objectHullWidth &&
                _objectHullX < _checkObjectHullX + _checkObjectHullWidth &&
                _checkObjectHullY < _objectHullY + _objectHullHeight &&
                _objectHullY < _checkObjectHullY + _checkObjectHullHeight) {
                // Without a process callback, every overlap counts. With one, only the pairs it
                // accepts count and are notified.
                if (!_processingCallback || _processingCallback(_object, other)) {
                    result = true;
                    if (_notifyCallback) _notifyCallback(_object, other);
                }
            }
        }
        // The walk always runs to the end of the list, and execute sets _iterator afresh for the
        // next object.
        _iterator = _iterator->next;
    }
    return result;
}

void OrbQuadTree::destroy() {
    _headA = util::OrbDestroyUtil::destroy(_headA);
    _headB = util::OrbDestroyUtil::destroy(_headB);
    // The tails sit at the ends of the head chains, so their nodes are among those pooled just
    // above. OrbLinkedList::destroy leaves a node that no longer exists alone.
    _tailA = util::OrbDestroyUtil::destroy(_tailA);
    _tailB = util::OrbDestroyUtil::destroy(_tailB);
    _northWestTree = util::OrbDestroyUtil::destroy(_northWestTree);
    _northEastTree = util::OrbDestroyUtil::destroy(_northEastTree);
    _southWestTree = util::OrbDestroyUtil::destroy(_southWestTree);
    _southEastTree = util::OrbDestroyUtil::destroy(_southEastTree);
    _object = nullptr;
    // Clearing the callbacks releases whatever they capture between queries.
    _processingCallback = nullptr;
    _notifyCallback = nullptr;
    _iterator = nullptr;
    exists = false;
    // This node is pushed onto the pool through next, and recycle pops it from there.
    auto& head = _cachedTreesHead();
    next = head;
    head = std::static_pointer_cast<OrbQuadTree>(shared_from_this());
    _NUM_CACHED_QUAD_TREES += 1;
    OrbRect::destroy();
}

}  // namespace orb::system
