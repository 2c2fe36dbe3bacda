#pragma once
// A scene of 100 animated sprites on a 10 × 10 grid over a dark background,
// shared by the sprite demo program and its screenshot test. Every sprite
// plays a looped animation over four frames of a strip (red, green, blue,
// yellow squares, 12 × 12 pixels), starting at its own frame, six frames a
// second; every third sprite turns as well.
#include <cstdint>
#include <memory>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/geom/Rectangle.h"

namespace spritescene {

constexpr int kCell = 12;
constexpr int kGrid = 10;
constexpr int kSpacing = 40;
constexpr int kBackground = static_cast<int>(0xFF101018u);
inline const std::uint32_t kColors[4] = {0xFFE03030u, 0xFF30C040u, 0xFF3050E0u, 0xFFE0D030u};

// Where sprite i sits (its top-left corner).
inline double spriteX(int i) { return 14 + (i % kGrid) * kSpacing; }
inline double spriteY(int i) { return 14 + (i / kGrid) * kSpacing; }

inline std::shared_ptr<stagekit::display::BitmapData> strip() {
    auto b = std::make_shared<stagekit::display::BitmapData>(kCell * 4, kCell, true, 0);
    for (int f = 0; f < 4; ++f)
        b->fillRect(stagekit::geom::Rectangle(f * kCell, 0, kCell, kCell), kColors[f]);
    return b;
}

// Adds the sprites to the state and returns them.
inline std::vector<std::shared_ptr<orb::OrbSprite>> build(orb::OrbState& state) {
    auto graphic = orb::OrbG::bitmap->add(strip(), false, std::string("sprite-scene-strip"));
    std::vector<std::shared_ptr<orb::OrbSprite>> sprites;
    for (int i = 0; i < kGrid * kGrid; ++i) {
        auto s = orb::OrbSprite::make(spriteX(i), spriteY(i));
        s->loadGraphic(graphic, true, kCell, kCell);
        s->scale->set(2, 2);
        s->animation->add("cycle", std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3}), 6);
        s->animation->play("cycle", false, false, i % 4);
        if (i % 3 == 0) s->angularVelocity = 90;
        state.add(s);
        sprites.push_back(s);
    }
    return sprites;
}

// The colour that sprite s shows now.
inline std::uint32_t shownColor(const orb::OrbSprite& s) { return kColors[s.animation->frameIndex & 3]; }

}  // namespace spritescene
