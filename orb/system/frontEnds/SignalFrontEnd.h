#pragma once
// The engine-wide signals through which any code can hook into the life of
// the game. The game object dispatches them at fixed points of its frame loop
// and state switch; they are never replaced.
#include <memory>

#include "orb/OrbClass.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbSignal1.h"
#include "orb/util/OrbSignal2.h"

namespace orb {
class OrbState;
}

namespace orb::system::frontEnds {

class SignalFrontEnd {
    ORB_CLASS(SignalFrontEnd, void)

    using Signal = util::OrbSignal0;

    void construct();

    // The old state is about to be destroyed.
    std::shared_ptr<Signal> preStateSwitch;
    // The new state has been created.
    std::shared_ptr<Signal> postStateSwitch;
    // The new state is current and its create() is about to run.
    std::shared_ptr<util::OrbSignal1<std::shared_ptr<OrbState>>> preStateCreate;
    // The game area has been resized to (width, height).
    std::shared_ptr<util::OrbSignal2<int, int>> gameResized;
    std::shared_ptr<Signal> preGameReset;
    std::shared_ptr<Signal> postGameReset;
    std::shared_ptr<Signal> preGameStart;
    std::shared_ptr<Signal> postGameStart;
    std::shared_ptr<Signal> preUpdate;
    std::shared_ptr<Signal> postUpdate;
    std::shared_ptr<Signal> preDraw;
    std::shared_ptr<Signal> postDraw;
    std::shared_ptr<Signal> focusGained;
    std::shared_ptr<Signal> focusLost;
};

}  // namespace orb::system::frontEnds
