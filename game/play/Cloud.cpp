/*
 * Gives each cloud a random image and tint at construction and a new tint on each revive. Once the
 * whole cloud is left of the screen, it is moved to twice the screen width.
 */
#include "game/play/Cloud.h"

#include "orb/OrbG.h"
#include "orb/math/OrbRandom.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game {

using orb::OrbG;

const std::array<const char*, 9> Cloud::CLOUD_SPR = {
    "assets/images/cloud_1.png", "assets/images/cloud_2.png", "assets/images/cloud_3.png",
    "assets/images/cloud_4.png", "assets/images/cloud_5.png", "assets/images/cloud_6.png",
    "assets/images/cloud_7.png", "assets/images/cloud_8.png", "assets/images/cloud_9.png",
};

void Cloud::construct() {
    // Both ends of int_ are included here, matching the ranges listed for tint, so 0..8 indexes
    // the nine paths.
    const int index = OrbG::random->int_(0, static_cast<int>(CLOUD_SPR.size()) - 1);
    OrbSprite::construct(0, 0, CLOUD_SPR[static_cast<std::size_t>(index)]);
    set_solid(false);
    tint();
}

void Cloud::tint() {
    const int red = OrbG::random->int_(-39, 0);
    const int green = OrbG::random->int_(19, 57);
    const int blue = OrbG::random->int_(56, 92);
    // Only colour offsets change; the alpha offset stays 0.
    orb::util::OrbColorTransformUtil::setOffsets(colorTransform, red, green, blue, 0);
}

void Cloud::revive() {
    OrbSprite::revive();
    tint();
}

void Cloud::update(double elapsed) {
    OrbSprite::update(elapsed);
    // With a width of 1920, a 300-px cloud at x = -301 jumps to 3840.
    if (x + get_width() < 0) set_x(2.0 * OrbG::width);
}

RUNTIME_REGISTRATION(game_play_Cloud) { runtime::Type::define<Cloud>("game.Cloud"); }

}  // namespace game
