// A rotated, scaled, mirrored and tinted sprite drawn through a camera by
// each render method: the tile method on the GL renderer and the blit method
// on the software renderer give the same picture, apart from pixels on the
// sprite's edges. The frames are saved as sprite-draw-tile.png and
// sprite-draw-blit.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

constexpr int kW = 128, kH = 96;

// Quadrants: red top left, green top right, blue bottom left, white bottom right.
std::shared_ptr<stagekit::display::BitmapData> quadrants() {
    auto b = std::make_shared<stagekit::display::BitmapData>(16, 16, true, 0xFFFFFFFFu);
    b->fillRect({0, 0, 8, 8}, 0xFFFF0000u);
    b->fillRect({8, 0, 8, 8}, 0xFF00FF00u);
    b->fillRect({0, 8, 8, 8}, 0xFF0000FFu);
    return b;
}

std::vector<std::uint32_t> drawWith(const char* contextType, const char* file) {
    GameFrame f(contextType, kW, kH);
    f.frame();
    orb::OrbG::camera->bgColor = static_cast<int>(0xFF000000u);
    auto s = orb::OrbSprite::make(40.0, 30.0, quadrants());
    s->set_angle(30);
    s->scale->set(2, 1.5);
    s->set_flipX(true);
    s->set_color(0x80FFFF);
    s->moves = false;
    orb::OrbG::get_state()->add(s);
    f.frame();
    f.render();
    f.save(file);
    return f.pixels;
}

TEST(SpriteDraw, TileMethodOnGlMatchesTheBlitMethod) {
    std::vector<std::uint32_t> tile;
    ORB_WITH_GL(tile = drawWith("opengl", "sprite-draw-tile.png"));
    const auto blit = drawWith("cairo", "sprite-draw-blit.png");
    ASSERT_EQ(tile.size(), blit.size());
    auto at = [](const std::vector<std::uint32_t>& p, int x, int y) { return p[std::size_t(y) * kW + x]; };

    // The sprite's own points, worked out from the draw mapping (frame pixel
    // mirrored, minus the origin (8, 8), scaled by (2, 1.5), turned by 30°,
    // plus position and origin): frame (4, 4) shows the green quadrant once
    // mirrored and lands at (44, 28); frame (12, 4) the red one at (57, 36);
    // frame (12, 12) the blue one at (54, 46); frame (4, 12) white at (41, 38).
    struct Point {
        int x, y;
        std::uint32_t color;
    };
    for (const auto& p :
         {Point{44, 28, 0xFF00FF00u}, Point{57, 36, 0xFF800000u}, Point{54, 46, 0xFF0000FFu},
          Point{41, 38, 0xFF80FFFFu}, Point{5, 5, 0xFF000000u}, Point{120, 90, 0xFF000000u}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_LE(channelDiff(at(tile, p.x, p.y), p.color, Channels::argb), 2)
            << std::hex << at(tile, p.x, p.y);
        EXPECT_LE(channelDiff(at(blit, p.x, p.y), p.color, Channels::argb), 2)
            << std::hex << at(blit, p.x, p.y);
    }

    // Every pixel agrees, except where the blit picture itself changes colour
    // next to it (an edge, where sampling may differ by a pixel).
    int edges = 0, inner = 0, drawn = 0;
    for (int y = 1; y < kH - 1; ++y)
        for (int x = 1; x < kW - 1; ++x) {
            const std::uint32_t b = at(blit, x, y);
            if (b != 0xFF000000u) ++drawn;
            if (channelDiff(at(tile, x, y), b, Channels::argb) <= 3) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (channelDiff(at(blit, x + dx, y + dy), b, Channels::argb) > 3) edge = true;
            (edge ? edges : inner)++;
        }
    EXPECT_EQ(inner, 0);
    EXPECT_GT(drawn, 500);  // about 32 × 24 pixels of sprite
    EXPECT_LT(edges, drawn / 5);
}

// A frame drawn by the given method over black, its first step run. Made
// inside ORB_WITH_GL: under the tile method it makes a GL context.
std::unique_ptr<GameFrame> blackFrame(const char* method) {
    auto f = std::make_unique<GameFrame>(method, kW, kH);
    f->frame();
    orb::OrbG::camera->bgColor = static_cast<int>(0xFF000000u);
    return f;
}

// Over black, two white 16 x 16 squares: one drawn from the pixels it paints
// of itself, tinted half-transparent red (the tint is in those pixels and is
// not applied a second time), and one at x = 10.6 rendered pixel-perfect,
// which draws it from column 10. Saved as sprite-draw-painted-tile.png and
// sprite-draw-painted-blit.png.
TEST(SpriteDraw, PaintedPixelsAreTintedOnceAndPixelPerfectRenderFloorsThePlace) {
    for (const char* method : {"opengl", "cairo"}) {
        SCOPED_TRACE(method);
        const bool tile = std::string(method) == "opengl";
        std::unique_ptr<GameFrame> f;
        ORB_WITH_GL(f = blackFrame(method));
        auto white = std::make_shared<stagekit::display::BitmapData>(16, 16, true, 0xFFFFFFFFu);
        auto painted = orb::OrbSprite::make(60.0, 10.0, white);
        painted->set_color(0xFF0000);
        painted->set_alpha(0.5);
        painted->set_useFramePixels(true);
        auto snapped = orb::OrbSprite::make(10.6, 50.0, white);
        snapped->pixelPerfectPosition = false;
        snapped->pixelPerfectRender = true;
        for (const auto& s : {painted, snapped}) {
            s->moves = false;
            orb::OrbG::get_state()->add(s);
        }
        f->frame();
        f->render();
        f->save(tile ? "sprite-draw-painted-tile.png" : "sprite-draw-painted-blit.png");
        EXPECT_LE(channelDiff(f->at(68, 18), 0xFF800000u, Channels::argb), 2) << std::hex << f->at(68, 18);
        for (const int x : {10, 18, 25}) EXPECT_EQ(f->at(x, 58), 0xFFFFFFFFu) << x;
        for (const int x : {9, 26}) EXPECT_EQ(f->at(x, 58), 0xFF000000u) << x;
    }
}

// A sprite drawn from the pixels it paints of itself shows a change of
// colour or of flip, or a stamp, made after its first draw, under either
// method: the pixels are painted again from the sprite's frame, not from the
// painted copy, which would keep the old tint or mirror it twice. Quadrants
// at (40, 30): (44, 34) shows frame pixel (4, 4), (52, 42) frame pixel
// (12, 12). The flip-and-colour case is saved as
// sprite-draw-repainted-{tile,blit}.png.
TEST(SpriteDraw, PaintedPixelsFollowAColourFlipOrStampAfterTheFirstDraw) {
    using Step = void (*)(orb::OrbSprite&);
    struct Case {
        const char* name;
        Step before, change;
        std::uint32_t first, topLeft, bottomRight;
    };
    const Step nothing = [](orb::OrbSprite&) {};
    const Case cases[] = {
        {"colour", nothing, [](orb::OrbSprite& s) { s.set_color(0x80FFFF); }, 0xFFFF0000u, 0xFF800000u,
         0xFF80FFFFu},
        {"colour over a colour", [](orb::OrbSprite& s) { s.set_color(0x80FFFF); },
         [](orb::OrbSprite& s) { s.set_color(0xFFFF80); }, 0xFF800000u, 0xFFFF0000u, 0xFFFFFF80u},
        {"flip", nothing, [](orb::OrbSprite& s) { s.set_flipX(true); }, 0xFFFF0000u, 0xFF00FF00u,
         0xFF0000FFu},
        {"flip over a flip", [](orb::OrbSprite& s) { s.set_flipX(true); },
         [](orb::OrbSprite& s) { s.set_flipY(true); }, 0xFF00FF00u, 0xFFFFFFFFu, 0xFFFF0000u},
        {"flip and colour", nothing,
         [](orb::OrbSprite& s) {
             s.set_flipX(true);
             s.set_color(0x8080FF);
         },
         0xFFFF0000u, 0xFF008000u, 0xFF0000FFu},
        {"stamp", nothing,
         [](orb::OrbSprite& s) {
             auto blue = std::make_shared<stagekit::display::BitmapData>(4, 4, true, 0xFF0000FFu);
             s.stamp(orb::OrbSprite::make(0.0, 0.0, blue), 2, 2);
         },
         0xFFFF0000u, 0xFF0000FFu, 0xFFFFFFFFu},
    };
    for (const char* method : {"opengl", "cairo"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << method << ": " << c.name);
            std::unique_ptr<GameFrame> f;
            ORB_WITH_GL(f = blackFrame(method));
            auto s = orb::OrbSprite::make(40.0, 30.0, quadrants());
            s->set_useFramePixels(true);
            s->moves = false;
            c.before(*s);
            orb::OrbG::get_state()->add(s);
            f->frame();
            f->render();
            EXPECT_LE(channelDiff(f->at(44, 34), c.first, Channels::argb), 2) << std::hex << f->at(44, 34);
            c.change(*s);
            f->frame();
            f->render();
            EXPECT_LE(channelDiff(f->at(44, 34), c.topLeft, Channels::argb), 2) << std::hex << f->at(44, 34);
            EXPECT_LE(channelDiff(f->at(52, 42), c.bottomRight, Channels::argb), 2)
                << std::hex << f->at(52, 42);
            EXPECT_EQ(f->at(60, 50), 0xFF000000u) << std::hex << f->at(60, 50);
            if (c.change == cases[4].change)
                f->save(std::string("sprite-draw-repainted-")
                            .append(method[0] == 'o' ? "tile" : "blit")
                            .append(".png"));
        }
    }
}

}  // namespace
