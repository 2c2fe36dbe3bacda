#pragma once
// A display object with children, drawn in order (later ones on top).
//
// Adding a child takes it from its old parent first, so adding an existing
// child again moves it to the front. "added" goes to the child; when the
// container is on the stage, "addedToStage" goes synchronously to the child
// and every descendant, parents before children. Removal mirrors that with
// "removedFromStage" and "removed".
#include <memory>
#include <vector>

#include "stagekit/display/InteractiveObject.h"

namespace stagekit::display {

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    template <class T>
    std::shared_ptr<T> addChild(const std::shared_ptr<T>& child) {
        addChildAtIndex(child, -1);
        return child;
    }
    // index 0 is the bottom; numChildren puts it on top. An index beyond that
    // raises an error.
    template <class T>
    std::shared_ptr<T> addChildAt(const std::shared_ptr<T>& child, int index) {
        if (index < 0) throwRange();
        addChildAtIndex(child, index);
        return child;
    }
    // Raises an error when child is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    template <class T>
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<T>& child) {
        return removeChild(child.get());
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes children from beginIndex to endIndex, both included.
    void removeChildren(int beginIndex = 0, int endIndex = 0x7FFFFFFF);

    int get_numChildren() const { return static_cast<int>(children_.size()); }
    // Raises an error for an index outside 0..numChildren-1.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // Raises an error when child is not a child of this container.
    int getChildIndex(const DisplayObject* child) const;
    template <class T>
    int getChildIndex(const std::shared_ptr<T>& child) const {
        return getChildIndex(child.get());
    }
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and any descendant.
    bool contains(const DisplayObject* child) const;
    template <class T>
    bool contains(const std::shared_ptr<T>& child) const {
        return contains(child.get());
    }

    // false: children are not hit separately; the container takes their hits.
    bool mouseChildren = true;
    bool tabChildren = true;

    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    bool getLocalBounds(geom::Rectangle& out) const override;

protected:
    void setStageRecursive(Stage* stage) override;
    void collectSubtree(std::vector<std::shared_ptr<DisplayObject>>& out) override;

private:
    void addChildAtIndex(const std::shared_ptr<DisplayObject>& child, int index);
    [[noreturn]] static void throwRange();

    std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace stagekit::display
