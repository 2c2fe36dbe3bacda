#pragma once
// A display object that can be the target of pointer, keyboard and focus
// events. Objects that are not interactive (shapes, bitmaps) pass their hits
// to the nearest interactive ancestor.
#include "stagekit/display/DisplayObject.h"

namespace stagekit::display {

class InteractiveObject : public DisplayObject {
public:
    // false: neither this object nor its own content is hit (children of a
    // container still are); pointer events pass to what lies below.
    bool get_mouseEnabled() const { return mouseEnabled_; }
    bool set_mouseEnabled(bool v) { return mouseEnabled_ = v; }
    bool doubleClickEnabled = false;
    bool tabEnabled = false;
    int tabIndex = -1;
    bool needsSoftKeyboard = false;

private:
    bool mouseEnabled_ = true;
};

}  // namespace stagekit::display
