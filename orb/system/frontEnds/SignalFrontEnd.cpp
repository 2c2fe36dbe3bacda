#include "orb/system/frontEnds/SignalFrontEnd.h"

namespace orb::system::frontEnds {

SignalFrontEnd::SignalFrontEnd() {
    focusLost = Signal::create();
    focusGained = Signal::create();
    postDraw = Signal::create();
    preDraw = Signal::create();
    postUpdate = Signal::create();
    preUpdate = Signal::create();
    postGameStart = Signal::create();
    preGameStart = Signal::create();
    postGameReset = Signal::create();
    preGameReset = Signal::create();
    gameResized = util::OrbSignal2<int, int>::create();
    preStateCreate = util::OrbSignal1<std::shared_ptr<OrbState>>::create();
    postStateSwitch = Signal::create();
    preStateSwitch = Signal::create();
}

}  // namespace orb::system::frontEnds
