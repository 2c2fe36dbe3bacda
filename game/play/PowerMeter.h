#pragma once
// The power meter at the bottom left of the screen: one round gauge per
// quantity, each an outline over a fill that grows from its centre as feathers
// come in. The gauges fill one after another; the number of full gauges is the
// player's power level.
#include <memory>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"

namespace game {

class PowerMeter : public orb::group::OrbTypedGroup<orb::OrbSprite> {
    ORB_CLASS(PowerMeter, orb::group::OrbTypedGroup<orb::OrbSprite>)

    static constexpr const char* FILL_IMAGE = "assets/images/power_fill.png";
    static constexpr const char* OUTLINE_IMAGE = "assets/images/power_outline.png";

    // One gauge per quantity, 104 pixels apart from x 40, 124 pixels above
    // the bottom of the screen. Every quantity must be positive.
    void construct(std::vector<int> qty = {});

    // Stores the count and rescales every fill to its share of it.
    virtual int set_value(int v);
    // The number of completely filled gauges.
    int getFilled() const;
    // The quantity of the gauge, 0 for an index outside the meter.
    int getQty(int index) const;
    // Adds one gauge whose images' top-left corner is at (x, y).
    void makePart(double x, double y);

    int value = 0;
    std::vector<std::shared_ptr<orb::OrbSprite>> meter;
    std::vector<int> qty;
};

}  // namespace game
