/*
 * construct makes a new object for each of the fourteen signals. Listeners attached to an earlier
 * set are not carried over to the new one.
 */
#include "orb/system/frontEnds/SignalFrontEnd.h"

namespace orb::system::frontEnds {

void SignalFrontEnd::construct() {
    focusLost = Signal::make();
    focusGained = Signal::make();
    postDraw = Signal::make();
    preDraw = Signal::make();
    postUpdate = Signal::make();
    preUpdate = Signal::make();
    postGameStart = Signal::make();
    preGameStart = Signal::make();
    postGameReset = Signal::make();
    preGameReset = Signal::make();
    gameResized = util::OrbSignal2<int, int>::make();
    preStateCreate = util::OrbSignal1<std::shared_ptr<OrbState>>::make();
    postStateSwitch = Signal::make();
    preStateSwitch = Signal::make();
}

}  // namespace orb::system::frontEnds
