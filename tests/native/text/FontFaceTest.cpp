// FreeType faces from memory: names, metrics, glyph lookup and shaping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "native/cairo/Painter.h"
#include "native/text/FontFace.h"
#include "native/text/GlyphPainter.h"

namespace {

using native::text::FontFace;

// Folder of the DejaVu TrueType files. Unlike the FontConfig fixture, these tests read fixed file
// names here and do not skip when the files are absent.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty vector, which
// NamesAndMetricsComeFromTheFontData checks before parsing.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sums the advances of a shaped run, which is its total pen travel at the size it was shaped.
double width(const std::vector<native::text::ShapedGlyph>& gs) {
    double w = 0;
    for (const auto& g : gs) w += g.xAdvance;
    return w;
}

// Each case loads one DejaVu file from memory and compares its names, bold flag and metrics with
// known values. All four faces are upright and use 2048 units per em.
TEST(FontFace, NamesAndMetricsComeFromTheFontData) {
    struct Case {
        const char* file;
        const char* family;
        const char* full;
        bool bold;
    };
    const Case cases[] = {
        {"DejaVuSans.ttf", "DejaVu Sans", "DejaVu Sans", false},
        {"DejaVuSans-Bold.ttf", "DejaVu Sans", "DejaVu Sans Bold", true},
        {"DejaVuSerif.ttf", "DejaVu Serif", "DejaVu Serif", false},
        {"DejaVuSansMono.ttf", "DejaVu Sans Mono", "DejaVu Sans Mono", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = readFile(kDejaVu + c.file);
        ASSERT_FALSE(bytes.empty());
        auto face = FontFace::fromBytes(bytes);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->familyName(), c.family);
        EXPECT_EQ(face->fullName(), c.full);
        EXPECT_EQ(face->isBold(), c.bold);
        EXPECT_FALSE(face->isItalic());
        EXPECT_EQ(face->metrics().unitsPerEm, 2048);
        EXPECT_GT(face->metrics().ascender, 0);
        EXPECT_LT(face->metrics().descender, 0);
        // The descender is negative, so ascender minus descender is the full extent; the line
        // height must be at least that.
        EXPECT_GE(face->metrics().height, face->metrics().ascender - face->metrics().descender);
        EXPECT_GT(face->numGlyphs(), 1000);
    }
}

TEST(FontFace, BytesThatAreNoFontGiveNoFace) {
    auto good = readFile(kDejaVu + "DejaVuSans.ttf");
    // Every rejection must give a null face: a file of 4096 copies of 0xAB, the first 64 bytes of
    // a real font, no bytes at all, a real font asked for face index 5, and a path that does not
    // exist.
    const std::vector<std::uint8_t> garbage(4096, 0xAB);
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 64);
    EXPECT_FALSE(FontFace::fromBytes({}));
    EXPECT_FALSE(FontFace::fromBytes(garbage));
    EXPECT_FALSE(FontFace::fromBytes(truncated));
    EXPECT_FALSE(FontFace::fromBytes(good, 5));  // no such face in the file
    EXPECT_FALSE(FontFace::fromFile("/nonexistent/font.ttf"));
}

// The byte vector is zeroed and freed before the face is used. Glyph lookup and shaping therefore
// pass only if the face no longer reads the caller's buffer once fromBytes has returned.
TEST(FontFace, OutlivesTheBytesItWasMadeFrom) {
    std::shared_ptr<FontFace> face;
    {
        auto bytes = readFile(kDejaVu + "DejaVuSans.ttf");
        face = FontFace::fromBytes(bytes);
        std::fill(bytes.begin(), bytes.end(), 0);
    }
    ASSERT_TRUE(face);
    EXPECT_NE(face->glyphIndex(U'A'), 0u);
    EXPECT_GT(width(face->shape(U"Hello", 0, 5, 20)), 0);
}

TEST(FontFace, GlyphLookupIsZeroForMissingCharacters) {
    auto face = FontFace::fromFile(kDejaVu + "DejaVuSans.ttf");
    ASSERT_TRUE(face);
    EXPECT_NE(face->glyphIndex(U'A'), 0u);
    EXPECT_NE(face->glyphIndex(U'Ж'), 0u);  // DejaVu covers Cyrillic
    EXPECT_NE(face->glyphIndex(U'é'), 0u);
    EXPECT_EQ(face->glyphIndex(U'漢'), 0u);  // but no CJK
    // 0x10FFFF is the last Unicode code point and 0x110000 lies past Unicode. Both must map to
    // glyph 0 rather than failing in some other way.
    EXPECT_EQ(face->glyphIndex(0x10FFFF), 0u);
    EXPECT_EQ(face->glyphIndex(0x110000), 0u);
}

// A glyph's top is its outline's highest point: where its ink starts when
// it is drawn. Accented capitals rise above the ascender in both faces.
TEST(FontFace, GlyphTopIsWhereTheInkStarts) {
    // aboveAscender tells whether the glyph's top, in font units, exceeds the face's ascender.
    struct Case {
        const char* file;
        char32_t c;
        bool aboveAscender;
    };
    const Case cases[] = {
        {"DejaVuSans.ttf", U'A', false},       {"DejaVuSans.ttf", U'\u01DB', true},
        {"DejaVuSans.ttf", U'g', false},       {"DejaVuSerif.ttf", U'\u01D7', true},
        {"DejaVuSerif.ttf", U'\u00C5', false}, {"DejaVuSans.ttf", U'_', false},
    };
    // The glyph is drawn at size 60 on an 80 by 120 canvas with its baseline at row 90. That
    // leaves room above for capitals carrying accents.
    constexpr int kW = 80, kH = 120;
    constexpr double kSize = 60, kBaseline = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.file << " U+" << std::hex << static_cast<unsigned>(c.c));
        auto face = FontFace::fromFile(kDejaVu + c.file);
        ASSERT_TRUE(face);
        const std::uint32_t glyph = face->glyphIndex(c.c);
        ASSERT_NE(glyph, 0u);
        const std::optional<int> top = face->glyphTop(glyph);
        ASSERT_TRUE(top);
        // Both values are in font units, so they compare directly without any scaling.
        EXPECT_EQ(*top > face->metrics().ascender, c.aboveAscender) << *top;
        EXPECT_EQ(face->glyphTop(glyph), top) << "the same the second time";

        // The buffer starts all zero, so any pixel with a non-zero alpha byte after painting is
        // ink.
        std::vector<std::uint32_t> px(kW * kH, 0);
        {
            native::cairo::Painter p(px.data(), kW, kH);
            const native::text::GlyphPainter::Glyph g{glyph, 10, kBaseline};
            native::text::GlyphPainter::paint(p, *face, {.size = kSize, .rgb = 0xFFFFFF}, {&g, 1});
            p.flush();
        }
        // Scans rows from the top for the first pixel whose alpha, the top byte of the ARGB word,
        // is non-zero. It stays at -1 if nothing was drawn, which then fails the range check.
        int inkRow = -1;
        for (int y = 0; y < kH && inkRow < 0; ++y)
            for (int x = 0; x < kW; ++x)
                if (px[y * kW + x] >> 24) {
                    inkRow = y;
                    break;
                }
        // The row holding the outline's top, or (for a faint edge) the next.
        const double y = kBaseline - kSize * *top / face->metrics().unitsPerEm;
        // The top is converted from font units to pixels above the baseline. For example, a top of
        // 1024 units at size 60 with 2048 units per em is 30 pixels, so y is 60 and the ink must
        // start in row 60 or 61.
        EXPECT_GE(inkRow, static_cast<int>(std::floor(y)));
        EXPECT_LE(inkRow, static_cast<int>(std::floor(y)) + 1);
    }
}

// Glyphs without ink and indices past the face's glyphs have no top.
TEST(FontFace, GlyphTopOfNothing) {
    auto face = FontFace::fromFile(kDejaVu + "DejaVuSans.ttf");
    ASSERT_TRUE(face);
    // A space has no outline, and numGlyphs is one past the last valid index. 0xFFFFFFFF is the
    // largest index there is. None of these has a top.
    EXPECT_FALSE(face->glyphTop(face->glyphIndex(U' ')));
    EXPECT_FALSE(face->glyphTop(static_cast<std::uint32_t>(face->numGlyphs())));
    EXPECT_FALSE(face->glyphTop(0xFFFFFFFFu));
    EXPECT_TRUE(face->glyphTop(0)) << "the missing glyph's box is ink";
}

// The text is shaped at sizes 10 and 20 and again at 10. Doubling the size must double the total
// width to within 1e-9, and repeating a size must give the same glyphs and advances.
TEST(FontFace, ShapingScalesWithSizeAndIsStable) {
    auto face = FontFace::fromFile(kDejaVu + "DejaVuSans.ttf");
    ASSERT_TRUE(face);
    const std::u32string text = U"Hello, world";
    auto a = face->shape(text, 0, text.size(), 10);
    auto b = face->shape(text, 0, text.size(), 20);
    auto again = face->shape(text, 0, text.size(), 10);
    ASSERT_EQ(a.size(), text.size());
    EXPECT_NEAR(width(b), 2 * width(a), 1e-9);
    ASSERT_EQ(a.size(), again.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].glyph, again[i].glyph);
        // Each character of this Latin text yields one glyph, so the cluster equals the
        // character's index.
        EXPECT_EQ(a[i].cluster, i);
        EXPECT_DOUBLE_EQ(a[i].xAdvance, again[i].xAdvance);
    }
    // A range is shaped with its neighbours as context, clusters index the text.
    auto part = face->shape(text, 7, 12, 10);
    ASSERT_EQ(part.size(), 5u);
    EXPECT_EQ(part.front().cluster, 7u);
}

TEST(FontFace, KerningPullsPairsTogether) {
    auto face = FontFace::fromFile(kDejaVu + "DejaVuSans.ttf");
    ASSERT_TRUE(face);
    const std::u32string av = U"AVAV";
    // The fifth argument turns kerning on or off. With it on, the A–V pairs must come out narrower
    // at size 40.
    EXPECT_LT(width(face->shape(av, 0, 4, 40, true)), width(face->shape(av, 0, 4, 40, false)));
}

TEST(FontFace, MixedScriptsShapeInOneCall) {
    auto face = FontFace::fromFile(kDejaVu + "DejaVuSans.ttf");
    ASSERT_TRUE(face);
    // Latin, Cyrillic, digits and spaces in one string must give one glyph per character, each
    // with a real glyph except the spaces, whose glyph the test does not check.
    const std::u32string text = U"Ab Жз 12";
    auto gs = face->shape(text, 0, text.size(), 16);
    ASSERT_EQ(gs.size(), text.size());
    for (std::size_t i = 0; i < gs.size(); ++i) {
        EXPECT_EQ(gs[i].cluster, i);
        if (text[i] != U' ') {
            EXPECT_NE(gs[i].glyph, 0u) << i;
        }
    }
}

}  // namespace
