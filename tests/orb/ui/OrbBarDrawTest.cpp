// Bars of several directions, a bordered gradient bar, a mirrored, a
// stretched and a turned bar drawn through a camera by each render method: the tile method
// on the GL renderer and the blit method on the software renderer show the
// fill in the same place, the centred fill in the middle of its bar. The
// frames are saved as bar-draw-tile.png and bar-draw-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/ui/OrbBar.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

using orb::ui::OrbBar;
using orb::ui::OrbBarFillDirection;

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

constexpr int kW = 200, kH = 130;
constexpr std::uint32_t kEmpty = 0xFF005100u;
constexpr std::uint32_t kFill = 0xFF00F400u;
constexpr std::uint32_t kBlack = 0xFF000000u;

std::shared_ptr<OrbBar> addBar(double x, double y, OrbBarFillDirection d, int w, int h, double value) {
    auto b = OrbBar::make(x, y, d, w, h);
    b->moves = false;
    b->set_value(value);
    orb::OrbG::get_state()->add(b);
    return b;
}

std::vector<std::uint32_t> drawWith(const char* contextType, const char* file) {
    GameFrame f(contextType, kW, kH);
    f.frame();
    orb::OrbG::camera->bgColor = static_cast<int>(kBlack);
    addBar(10, 10, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, 50);
    addBar(10, 25, OrbBarFillDirection::RIGHT_TO_LEFT, 100, 10, 30);
    addBar(10, 40, OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN, 100, 10, 30);
    addBar(130, 10, OrbBarFillDirection::BOTTOM_TO_TOP, 20, 60, 25);
    // Empty: blue on the right to black on the left; filled: red on the
    // right to yellow on the left; a white border round both.
    addBar(10, 55, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 20, 60)
        ->createGradientBar({static_cast<int>(0xFF0000FFu), static_cast<int>(0xFF000000u)},
                            {static_cast<int>(0xFFFF0000u), static_cast<int>(0xFFFFFF00u)}, 1, 180, true);
    addBar(10, 85, OrbBarFillDirection::HORIZONTAL_INSIDE_OUT, 100, 10, 40)
        ->createFilledBar(static_cast<int>(0xFF400000u), static_cast<int>(0xFFFF8000u));
    addBar(10, 100, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, 0.5);
    addBar(10, 115, OrbBarFillDirection::RIGHT_TO_LEFT, 100, 10, 30)->set_flipX(true);
    addBar(130, 80, OrbBarFillDirection::LEFT_TO_RIGHT, 20, 10, 50)->scale->set(1, 3);
    addBar(160, 60, OrbBarFillDirection::LEFT_TO_RIGHT, 30, 8, 50)->set_angle(90);
    f.frame();
    f.render();
    f.save(file);
    return f.pixels;
}

int channel(std::uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

TEST(BarDraw, BothRenderMethodsShowTheFillInPlace) {
    std::vector<std::uint32_t> tile;
    ORB_WITH_GL(tile = drawWith("opengl", "bar-draw-tile.png"));
    const std::vector<std::uint32_t> blit = drawWith("cairo", "bar-draw-blit.png");
    ASSERT_EQ(tile.size(), blit.size());

    struct Expect {
        int x, y;
        std::uint32_t color;
    };
    const Expect solid[] = {
        // Left to right, 50: the fill ends at x 59.
        {10, 15, kFill},
        {59, 15, kFill},
        {60, 15, kEmpty},
        {109, 19, kEmpty},
        {110, 15, kBlack},
        // Right to left, 30: the fill starts at x 80.
        {79, 30, kEmpty},
        {80, 30, kFill},
        {109, 30, kFill},
        // Outside in, 30: a centred fill of 70 from x 25 to 94.
        {24, 45, kEmpty},
        {25, 45, kFill},
        {94, 45, kFill},
        {95, 45, kEmpty},
        {12, 45, kEmpty},
        // Bottom to top, 25 of a 60-pixel height: 15 pixels from y 55.
        {140, 54, kEmpty},
        {140, 55, kFill},
        {140, 69, kFill},
        // Inside out, 40, in orange over dark red: x 40 to 79.
        {39, 90, 0xFF400000u},
        {40, 90, 0xFFFF8000u},
        {79, 90, 0xFFFF8000u},
        {80, 90, 0xFF400000u},
        // Half a percent: the empty image only.
        {10, 105, kEmpty},
        {60, 105, kEmpty},
        // Mirrored right to left: the fill shows on the left, x 10 to 39.
        {10, 120, kFill},
        {39, 120, kFill},
        {40, 120, kEmpty},
        // Stretched to three times its height about its centre: y 70 to 99.
        {130, 70, kFill},
        {139, 99, kFill},
        {140, 85, kEmpty},
        {140, 70, kEmpty},
        {135, 69, kFill},  // the bottom-to-top bar's last row, just above
        {135, 100, kBlack},
        // Turned by 90 degrees about its centre (175, 64): the fill on top.
        {175, 52, kFill},
        {175, 61, kFill},
        {175, 67, kEmpty},
        {175, 76, kEmpty},
        {168, 64, kBlack},
        // The gradient bar's white border.
        {10, 55, 0xFFFFFFFFu},
        {109, 74, 0xFFFFFFFFu},
    };
    for (const auto& [name, pixels] : {std::pair{"tile", &std::as_const(tile)}, std::pair{"blit", &blit}}) {
        // A lambda takes a copy of the binding: clang before 16 cannot
        // capture a structured binding.
        auto at = [&, shown = pixels](int x, int y) { return (*shown)[std::size_t(y) * kW + x]; };
        for (const auto& p : solid) {
            SCOPED_TRACE(testing::Message() << name << " " << p.x << "," << p.y);
            EXPECT_LE(channelDiff(at(p.x, p.y), p.color, Channels::argb), 2) << std::hex << at(p.x, p.y);
        }
        SCOPED_TRACE(name);
        // Gradient bar, 60 of 100: the filled gradient (red and green, no
        // blue) up to x 69, then the empty one (blue only).
        const std::uint32_t filled = at(40, 65);
        EXPECT_GT(channel(filled, 16), 0xF0);
        EXPECT_GT(channel(filled, 8), 0x40);
        EXPECT_LT(channel(filled, 0), 0x10);
        const std::uint32_t empty = at(100, 65);
        EXPECT_LT(channel(empty, 16), 0x10);
        EXPECT_GT(channel(empty, 0), 0xC0);
        // Yellow towards the left end of the fill, red towards its right end.
        EXPECT_GT(channel(at(12, 65), 8), channel(at(68, 65), 8) + 40);
    }

    // Every other pixel agrees too, apart from a few on edges.
    int differ = 0;
    for (std::size_t i = 0; i < tile.size(); ++i)
        if (channelDiff(tile[i], blit[i], Channels::argb) > 3) ++differ;
    EXPECT_LT(differ, 40);
}

}  // namespace
