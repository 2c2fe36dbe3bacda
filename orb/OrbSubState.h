#pragma once
// A state opened over another state, painted over it with a background colour.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/OrbState.h"
#include "runtime/Func.h"

namespace orb {

namespace system {
class OrbBGSprite;
}

class OrbSubState : public OrbState {
    ORB_CLASS(OrbSubState, OrbState)

    // Made with OrbSubState::make(bgColor).
    // 0, fully transparent, when no colour is given.
    void construct(int bgColor = 0);

    void destroy() override;
    void draw() override;
    int get_bgColor() override;
    int set_bgColor(int value) override;

    // Asks the state that opened this substate to close it (when it is still
    // that state's current substate).
    void close();

    runtime::Func<void()> openCallback;
    runtime::Func<void()> closeCallback;
    // Background painter of the tile render method.
    std::shared_ptr<system::OrbBGSprite> _bgSprite;
    // The state that opened it most recently (not owned).
    OrbState* _parentState = nullptr;
    int _bgColor = 0;
    bool _created = false;
};

}  // namespace orb
