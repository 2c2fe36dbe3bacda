#include "game/play/PowerPickup.h"

#include <cmath>
#include <numbers>

#include "orb/OrbG.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game {

using orb::OrbG;

void PowerPickup::construct() {
    attractDir.reset();
    OrbSprite::construct(0, 0, IMAGE);
}

void PowerPickup::emit(double x_, double y_, double vx) {
    setPosition(x_, y_);
    const double direction = OrbG::random->float_(0, 2 * std::numbers::pi);
    const double speed = OrbG::random->float_(100, 200);
    velocity->set(std::cos(direction) * speed, std::sin(direction) * speed);
    maxVelocity->set(std::abs(vx), 10000);
    acceleration->set(-100, 0);
    // Drag works only where there is no acceleration: the vertical burst.
    drag->set(100, 100);
    set_angle(OrbG::random->float_(0, 360));
}

void PowerPickup::attractTo(const std::shared_ptr<orb::OrbObject>& player) {
    if (!player) return;
    const double dx = (player->x + player->get_width() / 2) - (x + get_width() / 2);
    const double dy = (player->y + player->get_height() / 2) - (y + get_height() / 2);
    attractDir = std::atan2(dy, dx);
}

void PowerPickup::update(double elapsed) {
    OrbSprite::update(elapsed);
    // Out at the left: back to the pool, but this step still runs to its end.
    if (x < -get_width()) kill();
    // Held on the screen's top and bottom edges without a bounce.
    if (y > OrbG::height - get_height()) set_y(OrbG::height - get_height());
    if (y < 0) set_y(0);
    if (attractDir) {
        set_x(x + std::cos(*attractDir) * ATTRACT_SPEED * elapsed);
        set_y(y + std::sin(*attractDir) * ATTRACT_SPEED * elapsed);
        attractDir.reset();
    }
}

RUNTIME_REGISTRATION(game_play_PowerPickup) { runtime::Type::define<PowerPickup>("game.PowerPickup"); }

}  // namespace game
