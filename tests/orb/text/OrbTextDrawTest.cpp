// Text sprites with each border style drawn through the camera by both
// render methods (the tile method on the GL renderer, the blit method on the
// software renderer): the screen shows each sprite's bitmap where the sprite
// stands, white text with red borders around it, and a faded text at half
// its alpha. The frames are saved as
// text-borders-tile.png and text-borders-blit.png. A text that changes size
// shows as a new text with its value would (text-resized-tile.png,
// text-resized-blit.png). Accented capitals show their accents
// (text-accents-*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/text/OrbText.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/Font.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/EmbeddedFont.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

using orb::text::OrbText;
using orb::text::OrbTextBorderStyle;

namespace {

using orbtest::channelDiff;
using orbtest::Channels;

constexpr int kW = 120, kH = 90;
constexpr std::uint32_t kBackground = 0xFF203040u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;

// An opaque or fully transparent bitmap pixel over the background.
std::uint32_t over(std::uint32_t p) { return (p >> 24) == 0 ? kBackground : p; }

struct Shown {
    int white = 0, red = 0, mismatched = 0;
};

// The screen under a text sprite standing at (x, y) against its bitmap.
Shown compare(const GameFrame& f, const OrbText& t, int x0, int y0) {
    Shown s;
    const auto& b = *t.graphic->bitmap;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x) {
            const std::uint32_t shown = f.at(x0 + x, y0 + y);
            if (channelDiff(shown, over(b.getPixel32(x, y)), Channels::argb) > 2) ++s.mismatched;
            if (channelDiff(shown, kWhite, Channels::argb) <= 2) ++s.white;
            if (channelDiff(shown, kRed, Channels::argb) <= 2) ++s.red;
        }
    return s;
}

struct Row {
    OrbTextBorderStyle style;
    int x, y;
};
const Row kRows[] = {{OrbTextBorderStyle::NONE, 6, 4},
                     {OrbTextBorderStyle::OUTLINE, 6, 24},
                     {OrbTextBorderStyle::OUTLINE_FAST, 6, 44},
                     {OrbTextBorderStyle::SHADOW, 6, 64}};

void drawAndCheck(const char* contextType, const char* file) {
    stagekit::text::Font::unregisterAll();
    ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
    GameFrame f(contextType, kW, kH);
    f.frame();
    orb::OrbG::mouse->set_visible(false);
    orb::OrbG::camera->bgColor = static_cast<int>(kBackground);
    std::vector<std::shared_ptr<OrbText>> texts;
    for (const auto& r : kRows) {
        auto t = OrbText::make(double(r.x), double(r.y), 0.0, std::string("Velora 42"));
        t->setFormat(std::nullopt, 8, -1, std::nullopt, r.style, static_cast<int>(kRed));
        orb::OrbG::get_state()->add(t);
        texts.push_back(t);
    }
    // A faded plain text: its colour transform carries the alpha.
    auto faded = OrbText::make(70.0, 4.0, 0.0, std::string("Velora 42"));
    faded->set_alpha(0.5);
    orb::OrbG::get_state()->add(faded);
    f.frame();
    f.render();
    f.save(file);
    {
        SCOPED_TRACE("faded");
        const auto& b = *faded->graphic->bitmap;
        int half = 0;
        for (int y = 0; y < b.get_height(); ++y)
            for (int x = 0; x < b.get_width(); ++x) {
                const std::uint32_t shown = f.at(70 + x, 4 + y);
                if (b.getPixel32(x, y) != kWhite) {
                    EXPECT_EQ(channelDiff(shown, kBackground, Channels::argb), 0) << x << "," << y;
                    continue;
                }
                // Half of white over the background, per channel.
                const std::uint32_t mix = 0xFF000000u | (((0xFF + 0x20 + 1) / 2) << 16) |
                                          (((0xFF + 0x30 + 1) / 2) << 8) | ((0xFF + 0x40 + 1) / 2);
                EXPECT_LE(channelDiff(shown, mix, Channels::argb), 2)
                    << x << "," << y << " " << std::hex << shown;
                ++half;
            }
        EXPECT_GT(half, 40);
    }

    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(orb::text::orbTextBorderStyleName(kRows[i].style));
        const auto shown = compare(f, *texts[i], kRows[i].x, kRows[i].y);
        EXPECT_EQ(shown.mismatched, 0);
        EXPECT_GT(shown.white, 40);  // the text is really drawn
        if (kRows[i].style == OrbTextBorderStyle::NONE)
            EXPECT_EQ(shown.red, 0);
        else
            EXPECT_GT(shown.red, shown.white / 2);  // and its border around it
    }
    EXPECT_EQ(channelDiff(f.at(2, 10), kBackground, Channels::argb), 0);
    EXPECT_EQ(channelDiff(f.at(kW - 2, kH - 2), kBackground, Channels::argb), 0);

    // New digits of the same width are drawn into the same bitmap, and the
    // screen shows them.
    const auto graphic = texts[1]->graphic;
    const auto region = [&] {
        std::vector<std::uint32_t> px;
        for (int y = 0; y < graphic->height; ++y)
            for (int x = 0; x < graphic->width; ++x) px.push_back(f.at(kRows[1].x + x, kRows[1].y + y));
        return px;
    };
    const auto before = region();
    texts[1]->set_text("Velora 24");
    f.frame();
    f.render();
    EXPECT_EQ(texts[1]->graphic, graphic);
    const auto after = compare(f, *texts[1], kRows[1].x, kRows[1].y);
    EXPECT_EQ(after.mismatched, 0);
    EXPECT_NE(region(), before);
    stagekit::text::Font::unregisterAll();
}

// A text whose value shrinks and then grows past its first width, against
// a new text made with each value: the screen shows the two alike, with
// nothing of an earlier, larger size left around the changed one. The
// last frame (changed text above, new text below) is saved as file.
void resizeAndCheck(const char* contextType, const char* file) {
    constexpr int kWide = 160, kTall = 64, kTop = 4, kBelow = 34;
    stagekit::text::Font::unregisterAll();
    ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
    GameFrame f(contextType, kWide, kTall);
    f.frame();
    orb::OrbG::mouse->set_visible(false);
    orb::OrbG::camera->bgColor = static_cast<int>(kBackground);
    const auto make = [](double y, const std::string& value) {
        auto t = OrbText::make(6.0, y, 0.0, value);
        t->setFormat(std::nullopt, 8, -1, std::nullopt, OrbTextBorderStyle::OUTLINE, static_cast<int>(kRed));
        orb::OrbG::get_state()->add(t);
        return t;
    };
    auto changed = make(kTop, "Velora 4242");
    f.frame();
    f.render();
    const auto graphic = changed->graphic;
    const int firstWidth = graphic->width;
    for (const std::string value : {"V 4", "Velora 4242 Razizur"}) {
        SCOPED_TRACE(value);
        changed->set_text(value);
        auto fresh = make(kBelow, value);
        f.frame();
        f.render();
        EXPECT_EQ(changed->graphic, graphic);
        EXPECT_EQ(changed->graphic->width, fresh->graphic->width);
        // Rows kTop.. and kBelow.. across the whole screen: the changed text
        // and the new one look the same, the room around them included.
        int differ = 0, drawn = 0;
        for (int y = 0; y < kBelow - kTop; ++y)
            for (int x = 0; x < kWide; ++x) {
                const std::uint32_t top = f.at(x, kTop + y), below = f.at(x, kBelow + y);
                if (channelDiff(top, below, Channels::argb) > 0) ++differ;
                if (channelDiff(top, kBackground, Channels::argb) > 2) ++drawn;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(drawn, 40);
        const auto shown = compare(f, *changed, 6, kTop);
        EXPECT_EQ(shown.mismatched, 0);
        EXPECT_GT(shown.white, 20);
        EXPECT_GT(shown.red, shown.white / 2);
        if (value != "V 4") {
            EXPECT_GT(changed->graphic->width, firstWidth);
            f.save(file);
        } else {
            EXPECT_LT(changed->graphic->width, firstWidth);
        }
        orb::OrbG::get_state()->remove(fresh);
        fresh->destroy();
    }
    stagekit::text::Font::unregisterAll();
}

// The first and last screen row with a near-white pixel in columns
// [x0, x1), or -1s.
std::pair<int, int> whiteRows(const GameFrame& f, int x0, int x1) {
    int top = -1, bottom = -1;
    for (int y = 0; y < f.height; ++y)
        for (int x = std::max(0, x0); x < std::min(f.width, x1); ++x)
            if (channelDiff(f.at(x, y), kWhite) <= 100) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// Capitals with accents in the engine's debugger font, whose marks rise
// above its ascender (Å by about 9.5 pixels over A at 40), beside the same
// capitals without them, unscaled and scaled by 1.5 about their centres:
// the accents show above the text's box, and the text keeps its box, its
// baseline and its place. The frames are saved as <name>.png and
// <name>-scaled.png.
void accentsAndCheck(const char* contextType, const std::string& name) {
    constexpr int kWide = 320, kTall = 210;
    stagekit::text::Font::unregisterAll();
    ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_monsterrat_ttf"));
    GameFrame f(contextType, kWide, kTall);
    f.frame();
    orb::OrbG::mouse->set_visible(false);
    orb::OrbG::camera->bgColor = static_cast<int>(kBackground);
    const auto make = [](double x, double y, const char* value, double scale) {
        auto t = OrbText::make(x, y, 0.0, std::string(value));
        t->setFormat(std::string("Monsterrat"), 40, static_cast<int>(kWhite));
        t->scale->set(scale, scale);
        orb::OrbG::get_state()->add(t);
        return t;
    };
    struct Pair {
        double y, scale;
    };
    for (const Pair row : {Pair{40, 1}, Pair{140, 1.5}}) {
        SCOPED_TRACE(row.scale);
        auto plain = make(40, row.y, "AE", row.scale);
        auto accented = make(190, row.y, "\u00C5\u00C9", row.scale);
        f.frame();
        f.render();
        EXPECT_EQ(accented->get_height(), plain->get_height()) << "one box";
        EXPECT_EQ(accented->get_width(), plain->get_width());
        const auto p = whiteRows(f, 0, 160), a = whiteRows(f, 160, kWide);
        ASSERT_GE(p.first, 0);
        ASSERT_GE(a.first, 0);
        SCOPED_TRACE(::testing::Message() << "plain rows " << p.first << ".." << p.second
                                          << ", accented rows " << a.first << ".." << a.second);
        EXPECT_EQ(a.second, p.second) << "one baseline";
        EXPECT_GE(p.first - a.first, static_cast<int>(8 * row.scale)) << "the accents show";
        // The box's top on the screen (the scale keeps the box's centre).
        const double boxTop = row.y + plain->get_height() * (1 - row.scale) / 2;
        EXPECT_LT(a.first, boxTop) << "above the box";
        EXPECT_GE(p.first, boxTop);
        f.save(name + (row.scale == 1 ? "" : "-scaled") + ".png");
        // The hitbox stays the box too.
        accented->updateHitbox();
        plain->updateHitbox();
        EXPECT_EQ(accented->get_height(), plain->get_height());
        EXPECT_EQ(accented->offset->y, plain->offset->y);
        f.frame();
        f.render();
        // Placed anew by the hitbox (a scaled sprite moves), the two still
        // share their baseline, and the accents stay.
        const auto p2 = whiteRows(f, 0, 160), a2 = whiteRows(f, 160, kWide);
        EXPECT_EQ(a2.second, p2.second) << "one baseline after updateHitbox";
        EXPECT_EQ(p2.first - a2.first, p.first - a.first);
        for (auto& t : {plain, accented}) {
            orb::OrbG::get_state()->remove(t);
            t->destroy();
        }
    }
    stagekit::text::Font::unregisterAll();
}

TEST(TextDraw, AccentedCapitalsShowTheirMarksOnBothRenderMethods) {
    ORB_WITH_GL(accentsAndCheck("opengl", "text-accents-tile"));
    accentsAndCheck("cairo", "text-accents-blit");
}

TEST(TextDraw, ATextResizedInPlaceShowsAsANewTextOnBothRenderMethods) {
    ORB_WITH_GL(resizeAndCheck("opengl", "text-resized-tile.png"));
    resizeAndCheck("cairo", "text-resized-blit.png");
}

TEST(TextDraw, EachBorderStyleOnBothRenderMethods) {
    ORB_WITH_GL(drawAndCheck("opengl", "text-borders-tile.png"));
    drawAndCheck("cairo", "text-borders-blit.png");
}

}  // namespace
