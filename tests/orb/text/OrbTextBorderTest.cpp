// The text sprite's borders: where each copy of the text goes for every
// style, border size and quality, where the text itself goes after them,
// what the border copies look like in the bitmap, and the translucent border
// drawn through the scratch bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "orb/text/OrbText.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/TextField.h"
#include "tests/orb/Screenshot.h"
#include "tests/orb/text/TextFixture.h"

using orb::text::OrbText;
using orb::text::OrbTextBorderStyle;
using Copies = std::vector<std::pair<double, double>>;

namespace {

using TextBorder = TextFixture;

// A white text with an opaque red border of the style, size and quality;
// the copies recorded by its last rebuild.
std::shared_ptr<RecordingText> bordered(OrbTextBorderStyle style, double size = 1, double quality = 1,
                                        const std::string& text = "Hi") {
    // The text colour -1 is 0xFFFFFFFF as an int, the opaque white that Picture::text looks for;
    // 0xFFFF0000 is the opaque red border.
    auto t = RecordingText::make(0.0, 0.0, 0.0, text);
    t->setFormat(std::nullopt, 8, -1, std::nullopt, style, static_cast<int>(0xFFFF0000u));
    t->set_borderSize(size);
    t->set_borderQuality(quality);
    // Dropping the copies recorded while the format was set leaves only those of the rebuild that
    // get_width forces next.
    t->copies.clear();
    t->get_width();
    return t;
}

// The eight neighbours at distance d, clockwise from the top left; the order matters because
// copies are compared one by one.
Copies ring8(double d) { return {{-d, -d}, {0, -d}, {d, -d}, {d, 0}, {d, d}, {0, d}, {-d, d}, {-d, 0}}; }
// Only the four diagonal corners, clockwise from the top left.
Copies ring4(double d) { return {{-d, -d}, {d, -d}, {d, d}, {-d, d}}; }
Copies join(std::initializer_list<Copies> parts) {
    Copies all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(TextBorder, CopiesLieWhereEachStyleSizeAndQualityPutsThem) {
    struct Case {
        const char* name;
        OrbTextBorderStyle style;
        double size, quality;
        Copies border;  // then the text itself at the origin
    };
    // The rings match a count of size × quality rounded down, at least one, spread evenly out to
    // the size. For example, size 3 at quality 0.7 gives 2.1, so two rings at 1.5 and 3. Size 2 at
    // quality 0 still gives one ring at 2.
    const Case cases[] = {
        {"none", OrbTextBorderStyle::NONE, 1, 1, {}},
        {"none ignores size", OrbTextBorderStyle::NONE, 3, 1, {}},
        {"shadow 1", OrbTextBorderStyle::SHADOW, 1, 1, {{1, 1}}},
        {"outline 1", OrbTextBorderStyle::OUTLINE, 1, 1, ring8(1)},
        {"outline fast 1", OrbTextBorderStyle::OUTLINE_FAST, 1, 1, ring4(1)},
        {"shadow 2", OrbTextBorderStyle::SHADOW, 2, 1, {{1, 1}, {2, 2}}},
        {"outline 2", OrbTextBorderStyle::OUTLINE, 2, 1, join({ring8(1), ring8(2)})},
        {"outline fast 2", OrbTextBorderStyle::OUTLINE_FAST, 2, 1, join({ring4(1), ring4(2)})},
        {"shadow 2 half quality", OrbTextBorderStyle::SHADOW, 2, 0.5, {{2, 2}}},
        {"outline 2 half quality", OrbTextBorderStyle::OUTLINE, 2, 0.5, ring8(2)},
        {"outline fast 2 half quality", OrbTextBorderStyle::OUTLINE_FAST, 2, 0.5, ring4(2)},
        {"outline 2 quality 0", OrbTextBorderStyle::OUTLINE, 2, 0, ring8(2)},
        {"outline 3 quality 0.5", OrbTextBorderStyle::OUTLINE, 3, 0.5, ring8(3)},
        {"outline fast 3 quality 0.7", OrbTextBorderStyle::OUTLINE_FAST, 3, 0.7,
         join({ring4(1.5), ring4(3)})},
        {"shadow 3", OrbTextBorderStyle::SHADOW, 3, 1, {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = bordered(c.style, c.size, c.quality);
        Copies expected = c.border;
        // In every case the text itself is the last copy, at the origin, so it lies over its
        // border.
        expected.emplace_back(0, 0);
        // A wrong count ends the test before the indexed checks could read past either vector.
        ASSERT_EQ(t->copies.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(t->copies[i].first, expected[i].first, 1e-9) << "copy " << i;
            EXPECT_NEAR(t->copies[i].second, expected[i].second, 1e-9) << "copy " << i;
        }
    }
}

// The shadow copies do not move; only the text lands at size × (1 − offset) on each axis. Size 1
// with offset (2, 2) gives (−1, −1), and size 2 with offset (0, 0.5) gives (2, 1).
TEST_F(TextBorder, ShadowOffsetMovesOnlyTheText) {
    auto t = RecordingText::make(0.0, 0.0, 0.0, std::string("Hi"));
    t->setFormat(std::nullopt, 8, -1, std::nullopt, OrbTextBorderStyle::SHADOW,
                 static_cast<int>(0xFF000000u));
    t->shadowOffset->set(2, 2);
    t->copies.clear();
    t->get_width();
    EXPECT_EQ(t->copies, (Copies{{1, 1}, {-1, -1}}));
    t->shadowOffset->set(0, 0.5);
    t->set_borderSize(2);
    t->copies.clear();
    t->get_width();
    EXPECT_EQ(t->copies, (Copies{{1, 1}, {2, 2}, {2, 1}}));
}

TEST_F(TextBorder, QualityIsClampedAndBorderSettingsWaitForAStyle) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("x"));
    // Quality is clamped to between 0 and 1, NaN becomes 0, and each setter returns the stored
    // value.
    EXPECT_DOUBLE_EQ(t->set_borderQuality(2), 1);
    EXPECT_DOUBLE_EQ(t->borderQuality, 1);
    EXPECT_DOUBLE_EQ(t->set_borderQuality(-1), 0);
    EXPECT_DOUBLE_EQ(t->borderQuality, 0);
    EXPECT_DOUBLE_EQ(t->set_borderQuality(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_DOUBLE_EQ(t->set_borderQuality(0.25), 0.25);

    // With no style, colour, size and quality are stored without a rebuild.
    t->get_width();
    t->set_borderColor(static_cast<int>(0xFF00FF00u));
    t->set_borderSize(4);
    t->set_borderQuality(0.5);
    EXPECT_FALSE(t->_regen);
    EXPECT_EQ(t->borderColor, static_cast<int>(0xFF00FF00u));
    EXPECT_DOUBLE_EQ(t->borderSize, 4);
    // The same style again does nothing; another one rebuilds, with them.
    t->set_borderStyle(OrbTextBorderStyle::NONE);
    EXPECT_FALSE(t->_regen);
    t->set_borderStyle(OrbTextBorderStyle::OUTLINE);
    EXPECT_TRUE(t->_regen);
    // get_width performs the pending rebuild, so _regen starts false for the table below.
    t->get_width();
    // With a style, each change rebuilds; the same value does not.
    struct Change {
        const char* name;
        // A plain function pointer, which the captureless lambdas below convert to.
        void (*apply)(OrbText&);
        bool rebuilds;
    };
    // A change counts only when the stored value differs. NaN never equals itself, so each NaN
    // size rebuilds. Quality 7 clamps to the 1 already stored from 3, so it does not rebuild.
    const Change changes[] = {
        {"same colour", [](OrbText& s) { s.set_borderColor(static_cast<int>(0xFF00FF00u)); }, false},
        {"new colour", [](OrbText& s) { s.set_borderColor(static_cast<int>(0xFF0000FFu)); }, true},
        {"same size", [](OrbText& s) { s.set_borderSize(4); }, false},
        {"new size", [](OrbText& s) { s.set_borderSize(5); }, true},
        {"NaN size", [](OrbText& s) { s.set_borderSize(std::numeric_limits<double>::quiet_NaN()); }, true},
        {"NaN size again", [](OrbText& s) { s.set_borderSize(std::numeric_limits<double>::quiet_NaN()); },
         true},
        {"size back", [](OrbText& s) { s.set_borderSize(1); }, true},
        {"same quality", [](OrbText& s) { s.set_borderQuality(0.5); }, false},
        {"quality clamped to the same", [](OrbText& s) { s.set_borderQuality(0.5); }, false},
        {"new quality", [](OrbText& s) { s.set_borderQuality(3); }, true},
        {"quality above 1 again", [](OrbText& s) { s.set_borderQuality(7); }, false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(*t);
        EXPECT_EQ(t->_regen, c.rebuilds);
        // Rebuilding after each change clears _regen, so the next case starts from false.
        t->get_width();
    }
}

// In every case the flag is true when the alpha byte is below 0xFF: 0xFE123456 counts as
// translucent, 0xFFFFFFFF does not.
TEST_F(TextBorder, BorderAlphaFollowsTheBorderColourOnEveryCall) {
    auto t = OrbText::make();
    struct Case {
        std::uint32_t color;
        bool translucent;
    };
    for (const auto& c : {Case{0xFF000000u, false}, Case{0x00000000u, true}, Case{0xFE123456u, true},
                          Case{0xFFFFFFFFu, false}, Case{0x80FF0000u, true}}) {
        t->set_borderColor(static_cast<int>(c.color));
        EXPECT_EQ(t->_hasBorderAlpha, c.translucent) << std::hex << c.color;
    }
    // The same value again still recomputes it.
    t->_hasBorderAlpha = false;
    t->set_borderColor(static_cast<int>(0x80FF0000u));
    EXPECT_TRUE(t->_hasBorderAlpha);
}

// The bitmap of a white text with a red border; text and border pixels are
// told apart by colour.
struct Picture {
    // Copies the pixels row by row into px, so pixel (x, y) sits at index y × w + x.
    explicit Picture(const stagekit::display::BitmapData& b) : w(b.get_width()), h(b.get_height()) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px.push_back(b.getPixel32(x, y));
    }
    std::uint32_t at(int x, int y) const {
        // Outside the bitmap reads as 0, so neighbour checks near the edges see transparency.
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : px[std::size_t(y) * w + x];
    }
    // These are exact matches only, so blended edge pixels count as neither text nor border.
    bool text(int x, int y) const { return at(x, y) == 0xFFFFFFFFu; }
    bool red(int x, int y) const { return at(x, y) == 0xFFFF0000u; }
    int w, h;
    std::vector<std::uint32_t> px;
};

TEST_F(TextBorder, BorderPixelsSurroundTheTextAsEachStyleDrawsThem) {
    // The borderless picture is the reference: it must hold text and no red at all.
    const auto plain = bordered(OrbTextBorderStyle::NONE);
    const Picture base(*plain->graphic->bitmap);
    saveShot(*plain->graphic->bitmap, "text-border-none");
    int textPixels = 0;
    for (int y = 0; y < base.h; ++y)
        for (int x = 0; x < base.w; ++x) {
            if (base.text(x, y)) ++textPixels;
            EXPECT_FALSE(base.red(x, y));
        }
    ASSERT_GT(textPixels, 10);

    struct Case {
        const char* name;
        OrbTextBorderStyle style;
        Copies offsets;  // where a border pixel's text pixel may lie
    };
    const Case cases[] = {
        {"text-border-outline", OrbTextBorderStyle::OUTLINE, ring8(1)},
        {"text-border-outline-fast", OrbTextBorderStyle::OUTLINE_FAST, ring4(1)},
        {"text-border-shadow", OrbTextBorderStyle::SHADOW, {{1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = bordered(c.style);
        saveShot(*t->graphic->bitmap, c.name);
        const Picture p(*t->graphic->bitmap);
        ASSERT_EQ(p.w, base.w);
        ASSERT_EQ(p.h, base.h);
        int redPixels = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                // The text is drawn over its border, in the same place.
                EXPECT_EQ(p.text(x, y), base.text(x, y)) << x << "," << y;
                if (!p.red(x, y)) {
                    // Every pixel is text, border or transparent.
                    if (!p.text(x, y)) {
                        EXPECT_EQ(p.at(x, y), 0u) << x << "," << y;
                    }
                    continue;
                }
                ++redPixels;
                bool fromCopy = false;
                // A red pixel at (x, y) must have a text pixel at (x − dx, y − dy) for at least
                // one offset of the style.
                for (const auto& [dx, dy] : c.offsets)
                    if (base.text(x - int(dx), y - int(dy))) fromCopy = true;
                EXPECT_TRUE(fromCopy) << "border pixel " << x << "," << y << " comes from no copy";
            }
        // The border must be more than a third as large as the text, so a nearly empty border
        // fails.
        EXPECT_GT(redPixels, textPixels / 3);
        // Every copy shows wherever the text does not cover it.
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                if (!base.text(x, y)) continue;
                for (const auto& [dx, dy] : c.offsets) {
                    const int bx = x + int(dx), by = y + int(dy);
                    // A copy's target counts only inside the bitmap and where the text does not
                    // cover it.
                    if (bx < 0 || by < 0 || bx >= p.w || by >= p.h || base.text(bx, by)) continue;
                    EXPECT_TRUE(p.red(bx, by)) << bx << "," << by;
                }
            }
    }
}

// With the colour 0x80FF0000 the border is translucent, so it is drawn through the scratch bitmap
// _borderPixels and a colour transform.
TEST_F(TextBorder, ATranslucentBorderIsFadedByItsAlpha) {
    auto t = RecordingText::make(0.0, 0.0, 0.0, std::string("Hi"));
    t->setFormat(std::nullopt, 8, -1, std::nullopt, OrbTextBorderStyle::OUTLINE,
                 static_cast<int>(0x80FF0000u));
    t->get_width();
    ASSERT_TRUE(t->_hasBorderAlpha);
    ASSERT_TRUE(t->_borderPixels);
    ASSERT_TRUE(t->_borderColorTransform);
    // Alpha 0x80 is 128, so the border's alpha is scaled by 128 / 255.
    EXPECT_NEAR(t->_borderColorTransform->alphaMultiplier, 128 / 255.0, 1e-12);
    // The scratch bitmap for the border has the frame's size.
    EXPECT_EQ(t->_borderPixels->get_width(), t->frameWidth);
    EXPECT_EQ(t->_borderPixels->get_height(), t->frameHeight);
    const Picture p(*t->graphic->bitmap);
    int faded = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const auto c = p.at(x, y);
            if (c == 0 || c == 0xFFFFFFFFu) continue;
            // Any pixel that is neither transparent nor text must be the red border at about alpha
            // 128.
            EXPECT_EQ(c & 0xFFFFFFu, 0xFF0000u) << x << "," << y;
            EXPECT_NEAR(alphaOf(c), 128, 1) << x << "," << y;
            ++faded;
        }
    EXPECT_GT(faded, 10);
    saveShot(*t->graphic->bitmap, "text-border-translucent");

    // The default border colour 0 fades the border away entirely.
    t->setFormat(std::nullopt, 8, -1, std::nullopt, OrbTextBorderStyle::OUTLINE);
    // Clearing first keeps only the copies of this rebuild.
    t->copies.clear();
    t->get_width();
    // The eight outline copies and the text are still drawn; the border just leaves no visible
    // pixel.
    EXPECT_EQ(t->copies.size(), 9u);
    const Picture q(*t->graphic->bitmap);
    for (std::uint32_t c : q.px) EXPECT_TRUE(c == 0 || c == 0xFFFFFFFFu) << std::hex << c;
}

TEST_F(TextBorder, TheScratchBitmapFollowsTheSpriteSize) {
    // Opaque border while the text grows, then translucent again at the new
    // size: the scratch bitmap made at the old size is not reused.
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("a"));
    t->setFormat(std::nullopt, 8, -1, std::nullopt, OrbTextBorderStyle::OUTLINE,
                 static_cast<int>(0x80FF0000u));
    t->get_width();
    ASSERT_TRUE(t->_borderPixels);
    t->set_borderColor(static_cast<int>(0xFFFF0000u));
    t->set_text("a much longer text");
    t->get_width();
    // Translucent again at the new size, so the scratch bitmap must now match the larger frame.
    t->set_borderColor(static_cast<int>(0x80FF0000u));
    t->get_width();
    // The scratch bitmap is sized to the new frame, not to that of the single letter.
    EXPECT_EQ(t->_borderPixels->get_width(), t->frameWidth);
    EXPECT_EQ(t->_borderPixels->get_height(), t->frameHeight);
    // The border reaches the right end of the text.
    const Picture p(*t->graphic->bitmap);
    int rightmostBorder = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if ((p.at(x, y) & 0xFFFFFFu) == 0xFF0000u && alphaOf(p.at(x, y)) > 0)
                rightmostBorder = std::max(rightmostBorder, x);
    // Border pixels within five columns of the right edge show that the border covers the whole
    // longer text.
    EXPECT_GT(rightmostBorder, p.w - 5);
}

TEST_F(TextBorder, AHugeBorderDrawsOnlyTheCopiesThatCanShow) {
    // Both a finite but enormous size and infinity are tried.
    for (double size : {1e9, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(size);
        for (auto style :
             {OrbTextBorderStyle::OUTLINE, OrbTextBorderStyle::OUTLINE_FAST, OrbTextBorderStyle::SHADOW}) {
            const auto t = bordered(style, size);
            // Copies further out than the field and the bitmap together
            // cannot reach the bitmap: they are left out, and the text itself
            // is still drawn in place.
            const double reach =
                t->textField->get_width() + t->textField->get_height() + t->frameWidth + t->frameHeight + 2;
            ASSERT_FALSE(t->copies.empty());
            // However far the border reaches, the text itself is still drawn last at the origin.
            EXPECT_EQ(t->copies.back(), (std::pair<double, double>(0, 0)));
            // With at most eight copies per unit of reach, plus the text, the count stays bounded,
            // and no offset may exceed the reach on either axis.
            EXPECT_LE(t->copies.size(), std::size_t(8 * reach + 1));
            for (const auto& [x, y] : t->copies) {
                EXPECT_LE(std::abs(x), reach);
                EXPECT_LE(std::abs(y), reach);
            }
        }
    }
}

}  // namespace
