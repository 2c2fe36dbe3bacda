/*
 * Records a swipe's ID, start and end points and start tick; the end tick is the game's tick
 * counter at construction, or 0 without a game.
 */
#include "orb/input/OrbSwipe.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"

namespace orb::input {

void OrbSwipe::construct(int ID_, std::shared_ptr<math::OrbPoint> startPosition_,
                         std::shared_ptr<math::OrbPoint> endPosition_, int startTimeInTicks) {
    ID = ID_;
    startPosition = std::move(startPosition_);
    endPosition = std::move(endPosition_);
    _startTimeInTicks = startTimeInTicks;
    _endTimeInTicks = OrbG::game ? OrbG::game->ticks : 0;
}

}  // namespace orb::input
