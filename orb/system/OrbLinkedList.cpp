#include "orb/system/OrbLinkedList.h"

#include <vector>

#include "orb/OrbObject.h"

namespace orb::system {

int OrbLinkedList::_NUM_CACHED_ORB_LIST = 0;

std::shared_ptr<OrbLinkedList>& OrbLinkedList::_cachedListsHead() {
    static auto* head = new std::shared_ptr<OrbLinkedList>();
    return *head;
}

std::shared_ptr<OrbLinkedList> OrbLinkedList::recycle() {
    auto& head = _cachedListsHead();
    if (head) {
        auto node = head;
        head = node->next;
        _NUM_CACHED_ORB_LIST -= 1;
        node->exists = true;
        node->next = nullptr;
        return node;
    }
    return make();
}

void OrbLinkedList::destroy() {
    if (!exists) return;
    // The chain is pooled from its last node back to this one, as a
    // recursive destroy of next would, but without nesting a call per node.
    static auto* scratch = new std::vector<OrbLinkedList*>();  // reused: no allocation per query
    auto& chain = *scratch;
    chain.clear();
    for (OrbLinkedList* n = this; n && n->exists; n = n->next.get()) chain.push_back(n);
    auto& head = _cachedListsHead();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        OrbLinkedList* n = *it;
        auto self = n->shared_from_this();
        n->object = nullptr;
        n->exists = false;
        n->next = head;
        head = self;
        _NUM_CACHED_ORB_LIST += 1;
    }
}

}  // namespace orb::system
