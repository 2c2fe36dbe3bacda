/*
 * Keeps a container's ordered list of shared child pointers together with the bookkeeping around
 * it: each child's parent pointer, the stage pointer across the child's whole subtree, and
 * touchDisplay after the list changes. Adding first rejects null, self, cycles and the stage. It
 * then detaches the child from any old parent and inserts it. It sends "added", and when this
 * container has a stage it sets that stage on the subtree before announcing "addedToStage" to each
 * collected object. Removal runs the other way: "removed", the focus is cleared,
 * "removedFromStage" goes out while stage pointers still stand, and the child is unlinked only if
 * listeners left it here. All index checks share throwRange.
 */
#include "stagekit/display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/Exception.h"
#include "stagekit/display/Stage.h"

namespace stagekit::display {

namespace {

// Events built here are never cancelable (the third argument is false); bubbles decides whether
// the event also travels through the parents.
void dispatchSimple(DisplayObject& target, const char* type, bool bubbles) {
    events::Event e(type, bubbles, false);
    target.dispatchEvent(e);
}

// "addedToStage" / "removedFromStage" to every object of a subtree that is
// still in the expected state when its turn comes (listeners may move things).
void announceSubtree(std::vector<std::shared_ptr<DisplayObject>>& subtree, const char* type,
                     Stage* expected) {
    // The subtree is gathered before any dispatch, so objects that an earlier listener moved are
    // still in the list; the stage comparison skips them.
    for (auto& o : subtree) {
        if (o->get_stage() != expected) continue;
        dispatchSimple(*o, type, false);
    }
}

}  // namespace

// Children are shared pointers and may outlive the container, so their back pointer and stage are
// cleared. No events are sent from here.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) {
        c->parent_ = nullptr;
        c->setStageRecursive(nullptr);
    }
}

// Every index check goes through here, so all range failures carry the same message.
void DisplayObjectContainer::throwRange() {
    throw runtime::Exception("The supplied index is out of bounds.");
}

void DisplayObjectContainer::addChildAtIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    if (!child) throw runtime::Exception("Parameter child must be non-null.");
    if (child.get() == this) throw runtime::Exception("An object cannot be added as a child of itself.");
    // contains walks up the parent chain from this; reaching child means this container sits
    // inside child's subtree, so adding would form a loop.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this))
        throw runtime::Exception("An object cannot be added as a child to one of its children.");
    if (dynamic_cast<Stage*>(child.get())) throw runtime::Exception("The stage cannot be added as a child.");

    // A child that is already here is only reordered: no detach, no events. With 3 children and
    // index -1, target is 2; the erase leaves 2 elements, and inserting at 2 puts the child last.
    // An index of 3 throws, because the child itself already counts in the size.
    if (child->parent_ == this) {
        // Already here: only the order changes.
        auto it = std::find(children_.begin(), children_.end(), child);
        int cur = static_cast<int>(it - children_.begin());
        int target = index < 0 ? static_cast<int>(children_.size()) - 1 : index;
        if (target > static_cast<int>(children_.size()) - 1) throwRange();
        // A copy is taken because child may refer to the very element that erase removes.
        std::shared_ptr<DisplayObject> keep = child;
        children_.erase(children_.begin() + cur);
        children_.insert(children_.begin() + target, keep);
        return;
    }
    // Checked before detaching from the old parent, so a bad index leaves the child where it was;
    // index equal to the size appends.
    if (index > static_cast<int>(children_.size())) throwRange();

    std::shared_ptr<DisplayObject> keep = child;
    // The old parent's removal sends its own "removed" and "removedFromStage" before this
    // container takes the child.
    if (child->parent_) child->parent_->removeChild(child.get());
    // Negative (addChild passes -1) appends; the clamp is repeated because the old parent's
    // removal listeners may have changed this list.
    if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
    children_.insert(children_.begin() + index, keep);
    // The parent is set before dispatch so that "added" bubbles through this container.
    keep->parent_ = this;
    touchDisplay();

    dispatchSimple(*keep, events::Event::ADDED, true);
    Stage* s = get_stage();
    // Skipped when an "added" listener has already moved the child away from this container.
    if (s && keep->parent_ == this) {
        // The whole subtree gets the stage before any announcement, so every listener already sees
        // get_stage() set, and announceSubtree compares against s.
        keep->setStageRecursive(s);
        std::vector<std::shared_ptr<DisplayObject>> subtree;
        keep->collectSubtree(subtree);
        announceSubtree(subtree, events::Event::ADDED_TO_STAGE, s);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    if (!child || child->parent_ != this)
        throw runtime::Exception("The supplied DisplayObject must be a child of the caller.");
    return removeChildAt(getChildIndex(child));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= static_cast<int>(children_.size())) throwRange();
    std::shared_ptr<DisplayObject> child = children_[index];
    // "removed" is sent while the child is still attached, so it bubbles through this container.
    dispatchSimple(*child, events::Event::REMOVED, true);
    Stage* onStage = child->get_stage();
    // The focus does not stay on an object that leaves the stage.
    if (onStage) {
        // contains walks up from the focused object, so focus held anywhere inside the child's
        // subtree is cleared too.
        if (auto* f = onStage->get_focus();
            f && (f == child.get() || (dynamic_cast<DisplayObjectContainer*>(child.get()) &&
                                       static_cast<DisplayObjectContainer*>(child.get())->contains(f))))
            onStage->set_focus(nullptr);
    }
    // The stage is read again because the "removed" or focus listeners may have moved the child;
    // announcements go out while stage pointers are still set.
    if (Stage* s = child->get_stage()) {
        std::vector<std::shared_ptr<DisplayObject>> subtree;
        child->collectSubtree(subtree);
        announceSubtree(subtree, events::Event::REMOVED_FROM_STAGE, s);
    }
    // Listeners may have moved it meanwhile.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If listeners already took the child out, nothing is unlinked here, but the child is still
    // returned.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->setStageRecursive(nullptr);
        touchDisplay();
    }
    return child;
}

// An empty container returns without error whatever the indices are.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex) {
    if (children_.empty()) return;
    // endIndex is clamped. With 5 children and the defaults, last is 4 and children 4, 3, 2, 1, 0
    // are removed; begin 3 with end 1 throws.
    int last = std::min(endIndex, static_cast<int>(children_.size()) - 1);
    if (beginIndex < 0 || beginIndex > last) throwRange();
    // Walking backwards keeps the lower indices valid; the size check guards against listeners
    // shrinking the list mid-loop.
    for (int i = last; i >= beginIndex; --i)
        if (i < static_cast<int>(children_.size())) removeChildAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) throwRange();
    return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    // Only direct children are searched; the first match in drawing order wins, and none gives
    // nullptr.
    for (auto& c : children_)
        if (c->get_name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    throw runtime::Exception("The supplied DisplayObject must be a child of the caller.");
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    // A non-child throws before the index is checked.
    int cur = getChildIndex(child);
    if (index < 0 || index >= static_cast<int>(children_.size())) throwRange();
    auto keep = children_[cur];
    // Erase, then insert at the final index: [A,B,C] with A moved to 2 becomes [B,C], then
    // [B,C,A].
    children_.erase(children_.begin() + cur);
    children_.insert(children_.begin() + index, keep);
    touchDisplay();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    int n = static_cast<int>(children_.size());
    if (a < 0 || b < 0 || a >= n || b >= n) throwRange();
    // Swapping sends no events.
    std::swap(children_[a], children_[b]);
    touchDisplay();
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    // The walk starts at child itself, so contains(this) is true; null gives false.
    for (const DisplayObject* o = child; o; o = o->get_parent())
        if (o == this) return true;
    return false;
}

// Own content comes first; each child's local bounds are then mapped through its matrix into this
// space, and children with nothing to show are skipped.
bool DisplayObjectContainer::getLocalBounds(geom::Rectangle& out) const {
    bool any = getContentBounds(out);
    for (auto& c : children_) {
        geom::Rectangle cb;
        if (!c->getLocalBounds(cb)) continue;
        geom::Matrix m = c->get_matrix();
        // A child with a scroll rect contributes that rect's size at its origin instead of its
        // content.
        if (auto sr = c->get_scrollRect()) cb = geom::Rectangle(0, 0, sr->width, sr->height);
        geom::Rectangle r = m.transformRect(cb);
        // While nothing has counted yet, the child's rect replaces out instead of being united
        // with it.
        out = any ? out.union_(r) : r;
        if (!any && r.width == 0 && r.height == 0) out = r;
        any = true;
    }
    return any;
}

void DisplayObjectContainer::setStageRecursive(Stage* stage) {
    // The base sets this object's own stage; the loop then carries the same stage down through
    // every descendant.
    DisplayObject::setStageRecursive(stage);
    for (auto& c : children_) c->setStageRecursive(stage);
}

void DisplayObjectContainer::collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) {
    // Preorder, self before children and children in drawing order, which is why announcements
    // reach parents before their children.
    DisplayObject::collectSubtree(out);
    for (auto& c : children_) c->collectSubtree(out);
}

}  // namespace stagekit::display
