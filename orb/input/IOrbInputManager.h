#pragma once
// The interface of every input manager: the input front end resets them, the
// frame loop updates them once per step and tells them of focus changes.
#include "orb/util/IOrbDestroyable.h"

namespace orb::input {

class IOrbInputManager : public util::IOrbDestroyable {
public:
    virtual void reset() = 0;
    virtual void update() = 0;
    virtual void onFocus() = 0;
    virtual void onFocusLost() = 0;
};

}  // namespace orb::input
