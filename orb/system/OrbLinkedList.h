#pragma once
// One pooled node of the singly linked lists that hold a quadtree node's
// objects. An empty list is one node without an object; nodes come from a
// free list (a stack chained through next) and go back to it, never freed.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/IOrbDestroyable.h"

namespace orb {
class OrbObject;
}

namespace orb::system {

class OrbLinkedList : public util::IOrbDestroyable, public std::enable_shared_from_this<OrbLinkedList> {
    ORB_CLASS(OrbLinkedList, void)

    void construct() {}

    // A node from the pool, or a new one: no object, no next, existing.
    static std::shared_ptr<OrbLinkedList> recycle();
    // Pools this node and every node after it (the last one first).
    void destroy() override;

    std::shared_ptr<OrbObject> object;
    std::shared_ptr<OrbLinkedList> next;
    bool exists = true;

    static int _NUM_CACHED_ORB_LIST;
    // Top of the pool; the pool lives to the end of the process.
    static std::shared_ptr<OrbLinkedList>& _cachedListsHead();
};

}  // namespace orb::system
