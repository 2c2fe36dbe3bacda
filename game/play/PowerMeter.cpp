#include "game/play/PowerMeter.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "orb/OrbG.h"
#include "orb/math/OrbPoint.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game {

using orb::OrbG;
using orb::OrbSprite;

void PowerMeter::construct(std::vector<int> qty_) {
    meter.clear();
    value = 0;
    super::construct();
    // A gauge of no feathers could never be divided into: refused here.
    for (int q : qty_)
        if (q <= 0) throw std::invalid_argument("PowerMeter: every gauge needs a positive quantity");
    qty = std::move(qty_);
    for (std::size_t i = 0; i < qty.size(); ++i)
        makePart(static_cast<double>(i) * 104 + 40, OrbG::height - 124);
}

void PowerMeter::makePart(double x, double y) {
    auto fill = OrbSprite::make(x, y, FILL_IMAGE);
    // A 1 × 1 hit box in the middle of the image, which stays where it was.
    fill->setSize(1, 1);
    fill->centerOffsets(true);
    // Empty at first; it grows about the image's centre.
    fill->scale->set(0, 0);
    add(fill);
    meter.push_back(fill);
    add(OrbSprite::make(x, y, OUTLINE_IMAGE));
}

int PowerMeter::set_value(int v) {
    double sum = 0;
    for (std::size_t i = 0; i < meter.size() && i < qty.size(); ++i) {
        const double fraction = std::clamp((static_cast<double>(v) - sum) / qty[i], 0.0, 1.0);
        meter[i]->scale->set(fraction, fraction);
        sum += qty[i];
    }
    value = v;
    return v;
}

int PowerMeter::getFilled() const {
    // Summed in doubles: a huge count or quantity list never wraps around.
    double sum = 0;
    for (std::size_t i = 0; i < qty.size(); ++i) {
        if (value < sum + qty[i]) return static_cast<int>(i);
        sum += qty[i];
    }
    return static_cast<int>(qty.size());
}

int PowerMeter::getQty(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= qty.size()) return 0;
    return qty[static_cast<std::size_t>(index)];
}

RUNTIME_REGISTRATION(game_play_PowerMeter) {
    runtime::Type::define<PowerMeter>("game.PowerMeter")
        .property("value", &PowerMeter::value, &PowerMeter::set_value);
}

}  // namespace game
