#include "game/menus/TitleText.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace game::menu {

using orb::text::OrbText;

namespace {

constexpr int BLUE = static_cast<int>(0xFF5F2FCBu);
constexpr int GREEN = static_cast<int>(0xFF7CCBD1u);
constexpr int RED = static_cast<int>(0xFFFF71A9u);
constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);

}  // namespace

void TitleText::construct(double x_, double y_, const std::string& text, int size) {
    super::construct(x_, y_, 0);
    const double s = size;
    // One layer at its offset from the group's position (add shifts it there).
    auto layer = [&](double dx, double dy, int color) {
        auto t = OrbText::make(dx, dy, -1, text);
        t->setFormat(std::string(FONT), size, color);
        add(t);
        return t;
    };
    // Added back to front: the first is drawn first, white last on top.
    blue = layer(-0.03 * s, 0.03 * s, BLUE);
    blue2 = layer(0, 0.06 * s, BLUE);
    green = layer(0, -0.03 * s, GREEN);
    red = layer(0.03 * s, 0.03 * s, RED);
    white = layer(0, 0, WHITE);
}

std::string TitleText::set_text(const std::string& value) {
    for (const auto& t : {white, red, green, blue, blue2})
        if (t) t->set_text(value);
    return value;
}

RUNTIME_REGISTRATION(game_menus_TitleText) { runtime::Type::define<TitleText>("menu.TitleText"); }

}  // namespace game::menu
