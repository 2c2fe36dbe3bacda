// The score list and the score submission drawn under both render methods
// (tile on the GL renderer, blit on the software renderer): the name field's
// white box with its black caret and letters, the Submit label, the rows'
// white text and a supporter's purple shadow. Saved as
// menu-<screen>-<method>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Main.h"
#include "game/menus/ScoreSubState.h"
#include "game/menus/SubmitScoreSubState.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/text/OrbText.h"
#include "orb/ui/OrbButton.h"
#include "orb/ui/OrbInputText.h"
#include "runtime/Json.h"
#include "stagekit/text/TextField.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"

namespace {

using game::menu::ScoreSubState;
using game::menu::SubmitScoreSubState;

using orbtest::channelDiff;
using orbtest::pixelsLike;

class ScoreScreensDraw : public PlayFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        ScoreSubState::clearCache();
        game::Main::set_player({});
        PlayFixture::TearDown();
    }
    std::string method() const { return GetParam() == std::string("opengl") ? "tile" : "blit"; }
    // The score list over the game's first state, showing `list` from the
    // cache, rendered unless told not to; null (with a failure) when it did
    // not open.
    std::shared_ptr<ScoreSubState> showList(GameFrame& f, runtime::DynArray list, bool render = true) {
        ScoreSubState::set_scoreList(std::make_shared<const runtime::DynArray>(std::move(list)));
        f.frame();
        auto host = orb::OrbG::get_state();
        if (!host) {
            ADD_FAILURE() << "no state";
            return nullptr;
        }
        auto screen = ScoreSubState::make();
        host->openSubState(screen);
        f.frame();
        f.frame();
        if (host->subState != screen) {
            ADD_FAILURE() << "the list did not open";
            return nullptr;
        }
        if (render) f.render();
        return screen;
    }
};

TEST_P(ScoreScreensDraw, SubmissionScreen) {
    game::Main::set_username("Velora");
    ORB_GAME_FRAME(f, GetParam(), 1920, 1080);
    f.frame();
    auto host = orb::OrbG::get_state();
    ASSERT_TRUE(host);
    auto screen = SubmitScoreSubState::make(1200, 3.0, 95.7, std::string("tok"), 1650);
    host->openSubState(screen);
    f.frame();
    f.frame();
    ASSERT_EQ(host->subState, screen);
    auto& field = *screen->nameInput;
    field.set_hasFocus(true);
    f.frame();
    f.render();
    f.save("menu-submit-" + method() + ".png");

    const int fx = static_cast<int>(field.x), fy = static_cast<int>(field.y);
    const int fh = static_cast<int>(field.get_height());
    // The box's right end is plain white, the caret after the name black.
    EXPECT_LE(channelDiff(f.at(fx + 410, fy + 3), 0xFFFFFF), 3);
    EXPECT_LE(channelDiff(f.at(fx + 410, fy + fh - 3), 0xFFFFFF), 3);
    EXPECT_GT(pixelsLike(f, field, 0x000000), 300) << "the letters and the caret";
    EXPECT_GT(pixelsLike(f, field, 0xFFFFFF, 3), 420 * fh / 2) << "mostly the white box";
    ASSERT_NE(screen->submit, nullptr);
    // The caret: 10 pixels wide, right after the name's last letter.
    const auto end = field.textField->getCharBoundaries(field.get_length() - 1);
    ASSERT_TRUE(end.has_value());
    const int caretX = fx + static_cast<int>(end->x + end->width) + 5;
    EXPECT_LE(channelDiff(f.at(caretX, fy + fh / 2), 0x000000), 3);
    EXPECT_LE(channelDiff(f.at(caretX + 12, fy + fh / 2), 0xFFFFFF), 3);
    // The label is black at the button's label alpha of 0.8 over the panel.
    EXPECT_GT(pixelsLike(f, *screen->submit->label, 0x303030, 40), 40) << "the dark Submit label";
}

// A name whose capitals carry accents shows them in the name field: in the
// field's font (the engine's default, at 50) the ring of Å rises about six
// pixels over the white box, and is drawn there, over the panel, while the
// box keeps its size and place. The same name without accents draws nothing
// above the box. Saved as menu-submit-accents-<method>.png.
TEST_P(ScoreScreensDraw, AccentsInTheNameFieldShowAboveItsBox) {
    struct Seen {
        double x, y, width, height;
        int darkAbove;
    };
    const auto open = [&](const std::string& name, bool save) {
        game::Main::set_username(name);
        GameFrame f(GetParam(), 1920, 1080);
        f.frame();
        auto host = orb::OrbG::get_state();
        EXPECT_TRUE(host);
        if (!host) return Seen{};
        auto screen = SubmitScoreSubState::make(1200, 3.0, 95.7, std::string("tok"), 1650);
        host->openSubState(screen);
        f.frame();
        f.frame();
        auto& field = *screen->nameInput;
        f.render();
        if (save) f.save("menu-submit-accents-" + method() + ".png");
        Seen seen{field.x, field.y, field.get_width(), field.get_height(), 0};
        const int fx = static_cast<int>(field.x), fy = static_cast<int>(field.y);
        for (int y = fy - 10; y < fy; ++y)
            for (int x = fx; x < fx + 60; ++x)
                if (channelDiff(f.at(x, y), 0x000000) <= 60) ++seen.darkAbove;
        // The box itself stays white at its right end, top and bottom.
        EXPECT_LE(channelDiff(f.at(fx + 410, fy + 3), 0xFFFFFF), 3);
        EXPECT_LE(channelDiff(f.at(fx + 410, static_cast<int>(fy + field.get_height()) - 3), 0xFFFFFF), 3);
        return seen;
    };
    Seen plain, accented;
    ORB_WITH_GL(plain = open("Asa Oberg", false), accented = open("\u00c5sa \u00d6berg", true));
    EXPECT_EQ(plain.darkAbove, 0);
    EXPECT_GT(accented.darkAbove, 6) << "the ring of the A, above the box";
    EXPECT_EQ(accented.x, plain.x);
    EXPECT_EQ(accented.y, plain.y);
    EXPECT_EQ(accented.width, plain.width);
    EXPECT_EQ(accented.height, plain.height);
}

TEST_P(ScoreScreensDraw, ScoreList) {
    ORB_GAME_FRAME(f, GetParam(), 1920, 1080);
    auto screen = showList(
        f,
        runtime::Json::parse(R"([{"name":"Velora","value":2500},{"name":"Bo","value":900,"supporter":true}])")
            .asArray());
    ASSERT_TRUE(screen);
    f.save("menu-scores-" + method() + ".png");

    ASSERT_EQ(screen->nameTexts.size(), 2u);
    EXPECT_GT(pixelsLike(f, *screen->title, 0xFFFFFF), 300) << "the white heading";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(pixelsLike(f, *screen->nameTexts[i], 0xFFFFFF), 40);
        EXPECT_GT(pixelsLike(f, *screen->valueTexts[i], 0xFFFFFF), 40);
        const int purple = pixelsLike(f, *screen->nameTexts[i], 0xAC7FFF, 16);
        if (i == 1)
            EXPECT_GT(purple, 40) << "the supporter's shadow";
        else
            EXPECT_EQ(purple, 0);
    }
    // Between the rows' columns the darkened background.
    const int gapX = static_cast<int>(screen->nameTexts[0]->x + screen->nameTexts[0]->get_width() + 50);
    EXPECT_LE(channelDiff(f.at(gapX, 220), 0x000000), 60);
}

// The rows of ink of a name: the first and last row, in the picture, that
// hold a bright pixel in the name's columns, searched from `above` pixels
// over the text's box to its bottom. The background under the list is
// darkened to at most about 0x60 in any channel.
struct InkRows {
    int top = -1, bottom = -1;
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};
InkRows inkRows(const GameFrame& f, orb::text::OrbText& t, int above) {
    InkRows r;
    const int x0 = std::max(0, static_cast<int>(t.x));
    const int x1 = std::min(f.width, static_cast<int>(t.x + t.get_width()));
    const int y0 = std::max(0, static_cast<int>(t.y) - above);
    const int y1 = std::min(f.height, static_cast<int>(t.y + t.get_height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (channelDiff(f.at(x, y), 0xFFFFFF) <= 100) {
                if (r.top < 0) r.top = y;
                r.bottom = y;
                break;
            }
    return r;
}

// Capitals with accents show their accents: the marks rise over the line's
// ascent (in the game's font, by about a quarter of the em), and they are
// drawn there, above the text's box, while the text keeps its box and its
// baseline. Saved as menu-scores-accents-<method>.png.
TEST_P(ScoreScreensDraw, AccentedCapitalsShowTheirMarks) {
    ORB_GAME_FRAME(f, GetParam(), 1920, 1080);
    auto screen =
        showList(f, runtime::Json::parse(R"([{"name":"\u00c5\u00c9\u00d6 \u00c5\u00c9\u00d6","value":2500},
                                                       {"name":"AEO AEO","value":2400},
                                                       {"name":"\u00c5\u00c9\u00d6 \u00d6lund","value":900,"supporter":true}])")
                        .asArray());
    ASSERT_TRUE(screen);
    f.save("menu-scores-accents-" + method() + ".png");
    ASSERT_EQ(screen->nameTexts.size(), 3u);
    auto& accented = *screen->nameTexts[0];
    auto& plain = *screen->nameTexts[1];
    ASSERT_EQ(accented.textField->getTextFormat()->font, std::string("Blippo Black")) << "the game's font";

    // The names keep the boxes of their rows: the accents change no size.
    EXPECT_EQ(accented.get_height(), plain.get_height());
    EXPECT_EQ(accented.y + 70, plain.y);

    const InkRows a = inkRows(f, accented, 30), p = inkRows(f, plain, 30);
    ASSERT_GT(a.height(), 0);
    ASSERT_GT(p.height(), 0);
    const int ay = static_cast<int>(accented.y), py = static_cast<int>(plain.y);
    SCOPED_TRACE(::testing::Message() << "ink rows: accented " << a.top - ay << ".." << a.bottom - ay
                                      << ", plain " << p.top - py << ".." << p.bottom - py);
    // One baseline: the letters end on the same row of their boxes (the
    // bottom of Ö lies within a pixel of the baseline).
    EXPECT_NEAR(a.bottom - ay, p.bottom - py, 1);
    // The accents rise about 12.7 pixels over the capitals (their outlines'
    // tops, 1827 and 1320 units of 2000, at 50 pixels), over the box's top.
    EXPECT_GE((p.top - py) - (a.top - ay), 11) << "the accents are shown";
    EXPECT_LT(a.top, ay) << "above the box";
    // Nothing shows above the plain capitals.
    EXPECT_EQ(inkRows(f, plain, 15).top, p.top);
    // The supporter's row shows its accents with their purple shadow.
    auto& supporter = *screen->nameTexts[2];
    int purpleAbove = 0;
    for (int y = static_cast<int>(supporter.y) - 12; y < static_cast<int>(supporter.y); ++y)
        for (int x = static_cast<int>(supporter.x); x < static_cast<int>(supporter.x + supporter.get_width());
             ++x)
            if (channelDiff(f.at(x, y), 0xAC7FFF) <= 24) ++purpleAbove;
    EXPECT_GT(purpleAbove, 10) << "the shadow of the accents";
}

// A name of 100,000 characters draws exactly as its first 32 do, and the
// row stays on the screen.
TEST_P(ScoreScreensDraw, ALongNameDrawsAsItsFirstCharacters) {
    std::string longName;
    while (longName.size() < 100000) longName += "Kestrel Velora ";
    const std::string shown = longName.substr(0, 32);
    std::vector<std::uint32_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i ? "long" : "cut by hand");
        const std::string name = i ? longName : shown;
        ORB_GAME_FRAME(f, GetParam(), 1920, 1080);
        auto screen = showList(f, {runtime::Json::parse(R"({"name":"Velora","value":2500})"),
                                   runtime::Dynamic::record({{"name", name}, {"value", 1650}}),
                                   runtime::Json::parse(R"({"name":"Bo","value":900,"supporter":true})")});
        ASSERT_TRUE(screen);
        if (i) f.save("menu-scores-long-name-" + method() + ".png");
        pictures[i] = f.pixels;

        ASSERT_EQ(screen->nameTexts.size(), 3u);
        EXPECT_TRUE(screen->nameTexts[1]->text == shown) << screen->nameTexts[1]->text.size() << " bytes";
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_GT(pixelsLike(f, *screen->nameTexts[row], 0xFFFFFF), 40);
            EXPECT_GT(pixelsLike(f, *screen->valueTexts[row], 0xFFFFFF), 40);
            EXPECT_LE(screen->valueTexts[row]->x + screen->valueTexts[row]->get_width(), 1920);
        }
        ScoreSubState::clearCache();
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the long name and its first 32 characters draw alike";
}

// Where a text's ink is: the box of the pixels inside the text's box (on
// the picture) brighter than the dimmed background (a channel above 64),
// and how many there are.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
Ink inkOf(const GameFrame& f, orb::text::OrbText& text) {
    Ink ink;
    const int x0 = std::max(0, static_cast<int>(text.x)), y0 = std::max(0, static_cast<int>(text.y));
    const int x1 = std::min(f.width, static_cast<int>(text.x + text.get_width()));
    const int y1 = std::min(f.height, static_cast<int>(text.y + text.get_height()));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint32_t p = f.at(x, y);
            if (((p >> 16) & 0xFF) <= 64 && ((p >> 8) & 0xFF) <= 64 && (p & 0xFF) <= 64) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

// A name or value with line breaks, or too wide for the screen, still makes
// one row of one line: every row's ink stays above the next row's, each
// name's ink ends left of the value column, and every value's ink lies
// inside the screen. Each row is drawn alone to see its own ink.
TEST_P(ScoreScreensDraw, EveryRowIsOneLineAndItsValueStaysOnTheScreen) {
    std::string wideLatin, wideFull;
    for (int i = 0; i < 32; ++i) {
        wideLatin += "W";
        wideFull += "\xEF\xBC\xB7";  // FULLWIDTH LATIN CAPITAL LETTER W
    }
    struct Case {
        const char* picture;  // saved as menu-scores-<picture>-<method>.png when set
        std::string name;
        runtime::Dynamic value;
    };
    const Case cases[] = {
        {"fake-row", "top\nFAKE 999999", 5},
        {"wide-name", wideLatin, 1650},
        {nullptr, wideFull, 1650},
        {nullptr,
         "a\r\nb\xE2\x80\xA8"
         "c\xC2\x85"
         "d\x0B"
         "e",
         std::string("77\n88")},
        {nullptr, wideLatin, wideLatin},
        // Fullwidth g and a ring above a capital: the fallback font's line is
        // taller than a row and its descenders reach the next row's top.
        {"tall-line", "\xEF\xBD\x87\xEF\xBD\x87\xC3\x85\xC7\xBA", 1},
    };
    ORB_GAME_FRAME(f, GetParam(), 1920, 1080);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture ? c.picture : c.name);
        auto screen = showList(f,
                               {runtime::Json::parse(R"({"name":"Velora","value":2500})"),
                                runtime::Dynamic::record({{"name", c.name}, {"value", c.value}}),
                                runtime::Json::parse(R"({"name":"Bo","value":900,"supporter":true})")},
                               c.picture != nullptr);
        ASSERT_TRUE(screen);
        if (c.picture) f.save(std::string("menu-scores-") + c.picture + "-" + method() + ".png");
        ASSERT_EQ(screen->nameTexts.size(), 3u);

        // Without the heading, the back button and the pointer's arrow.
        screen->title->set_visible(false);
        screen->back->set_visible(false);
        orb::OrbG::mouse->set_visible(false);
        // The middle row alone, then the rows around it (their boxes apart),
        // read back from just above the first row to just below the third.
        Ink names[3], values[3];
        for (bool middle : {true, false}) {
            for (int row = 0; row < 3; ++row) {
                screen->nameTexts[row]->set_visible((row == 1) == middle);
                screen->valueTexts[row]->set_visible((row == 1) == middle);
            }
            f.frame();
            f.render(190, 430);
            for (int row = middle ? 1 : 0; row < 3; row += middle ? 3 : 2) {
                names[row] = inkOf(f, *screen->nameTexts[row]);
                values[row] = inkOf(f, *screen->valueTexts[row]);
            }
        }
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            EXPECT_GT(names[row].count, 40);
            EXPECT_GT(values[row].count, 40) << "the value is on the screen";
            EXPECT_LT(names[row].right, values[row].left) << "the name ends left of the value column";
            EXPECT_LT(values[row].right, 1919) << "the value ends inside the screen";
            if (row < 2) {
                // Above the next row's top, so above its ink.
                const int bottom = std::max(names[row].bottom, values[row].bottom);
                const int nextTop = static_cast<int>(screen->nameTexts[row + 1]->y);
                EXPECT_LT(bottom, nextTop) << "the row's ink stays above the next row";
                EXPECT_LE(nextTop, std::min(names[row + 1].top, values[row + 1].top));
            }
        }
        orb::OrbG::mouse->set_visible(true);
        screen->close();
        ScoreSubState::clearCache();
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ScoreScreensDraw, ::testing::Values("opengl", "cairo"));

}  // namespace
