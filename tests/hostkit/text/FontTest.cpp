// The application layer's font: loaded from bytes, named from its data,
// glyphs looked up per character. No window is opened anywhere here.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "hostkit/text/Font.h"
#include "runtime/Type.h"
#include "tests/support/SourcePaths.h"

namespace {

using hostkit::text::Font;

// Absolute paths to system DejaVu fonts. A missing file is read as no bytes, and Font::fromBytes
// refuses those, so the ASSERT_TRUE checks fail rather than skip.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kSerifBold = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

// Reads the whole file into bytes through stream iterators. A path that cannot be opened gives an
// empty vector, not an error.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name, family, style and metrics all come from the face data, not the path. For this regular
// face the name equals the family name.
TEST(HostkitFont, FromBytesTakesItsNameAndMetricsFromTheData) {
    auto sans = Font::fromBytes(readFile(kSans));
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->name, "DejaVu Sans");
    EXPECT_EQ(sans->familyName(), "DejaVu Sans");
    EXPECT_EQ(sans->styleName(), "Book");
    EXPECT_EQ(sans->unitsPerEM(), 2048);
    EXPECT_GT(sans->ascender(), 0);
    EXPECT_LT(sans->descender(), 0);
    EXPECT_GT(sans->height(), sans->ascender());
    EXPECT_LT(sans->underlinePosition(), 0);
    EXPECT_GT(sans->underlineThickness(), 0);

    // A non-regular style: the full name of the name table.
    auto bold = Font::fromBytes(readFile(kSerifBold));
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->name, "DejaVu Serif Bold");
    EXPECT_EQ(bold->familyName(), "DejaVu Serif");
}

// getGlyph gives a glyph index, or 0 when the face has no such character. Given a string, it
// decodes only the first UTF-8 character, so "" gives 0 and "AB" gives A's index.
TEST(HostkitFont, GlyphLookupPerCharacterWithZeroForMissing) {
    auto font = Font::fromFile(kSans);
    ASSERT_TRUE(font);
    EXPECT_NE(font->getGlyph(U'A'), 0);
    EXPECT_EQ(font->getGlyph("A"), font->getGlyph(U'A'));
    EXPECT_NE(font->getGlyph("Ж"), 0);
    EXPECT_EQ(font->getGlyph("漢"), 0);
    EXPECT_EQ(font->getGlyph(""), 0);
    EXPECT_EQ(font->getGlyph("AB"), font->getGlyph(U'A'));  // the first character
    // getGlyphs gives one index per character, not per byte. "aЖ漢" is 1 + 2 + 3 = 6 bytes but
    // yields 3 entries, and the CJK one is 0.
    const auto gs = font->getGlyphs("aЖ漢");
    ASSERT_EQ(gs.size(), 3u);
    EXPECT_NE(gs[0], 0);
    EXPECT_NE(gs[1], 0);
    EXPECT_EQ(gs[2], 0);
    EXPECT_NE(gs[0], gs[1]);
}

// A name passed to create survives loadBytes; only the family name comes from the data. A failed
// loadBytes returns false and keeps both the name and the earlier face.
TEST(HostkitFont, AGivenNameIsKeptAndBadBytesLeaveTheFontAsItWas) {
    auto named = Font::create("My Font");
    ASSERT_TRUE(named->loadBytes(readFile(kSans)));
    EXPECT_EQ(named->name, "My Font");
    EXPECT_EQ(named->familyName(), "DejaVu Sans");

    const std::vector<std::uint8_t> garbage(1000, 7);
    EXPECT_FALSE(named->loadBytes(garbage));
    EXPECT_EQ(named->name, "My Font");
    EXPECT_NE(named->getGlyph(U'x'), 0);  // still the face loaded before

    // The factories give a null pointer instead of throwing for garbage, empty data or a missing
    // path.
    EXPECT_FALSE(Font::fromBytes(garbage));
    EXPECT_FALSE(Font::fromBytes({}));
    EXPECT_FALSE(Font::fromFile("/nonexistent.ttf"));
}

// Without a face, every query gives its zero or empty value rather than failing.
TEST(HostkitFont, AnEmptyFontHasNoGlyphsAndNoMetrics) {
    auto empty = Font::create();
    EXPECT_EQ(empty->name, "");
    EXPECT_FALSE(empty->hasFace());
    EXPECT_EQ(empty->getGlyph(U'A'), 0);
    EXPECT_EQ(empty->unitsPerEM(), 0);
    EXPECT_EQ(empty->ascender(), 0);
    EXPECT_EQ(empty->numGlyphs(), 0);
    EXPECT_EQ(empty->familyName(), "");
}

// loadFileLater only records the path: the first glyph or metric query reads it. A missing file
// leaves the font without a face, so lookups give 0.
TEST(HostkitFont, LaterFileIsReadOnFirstUse) {
    auto font = Font::create("Later");
    font->loadFileLater(kSans);
    EXPECT_NE(font->getGlyph(U'a'), 0);
    EXPECT_EQ(font->unitsPerEM(), 2048);
    auto missing = Font::create("Missing");
    missing->loadFileLater("/nonexistent.ttf");
    EXPECT_EQ(missing->getGlyph(U'a'), 0);
}

// The runtime type registry creates the class by its dotted name, and the new instance has no
// face.
TEST(HostkitFont, IsCreatableByClassName) {
    const auto* type = runtime::Type::byName("hostkit.text.Font");
    ASSERT_NE(type, nullptr);
    auto obj = std::dynamic_pointer_cast<Font>(type->createInstance());
    ASSERT_TRUE(obj);
    EXPECT_FALSE(obj->hasFace());
}

}  // namespace

namespace {

// The fonts the program embeds are known by the names the engine and the
// game use for them.
TEST(HostkitFont, EmbeddedFontsCarryTheNamesTheEngineUses) {
    struct Case {
        const char* file;
        const char* name;
    };
    // The files are found relative to the source tree through sourcePath. Each must decode, carry
    // the given name and map 'A'.
    const Case cases[] = {
        {"orb/fonts/nokiafc22.ttf", "Nokia Cellphone FC Small"},
        {"orb/fonts/monsterrat.ttf", "Monsterrat"},
        {"assets/fonts/Blippo Black.otf", "Blippo Black"},
        {"assets/fonts/MOBO.otf", "MOBO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto font = Font::fromFile(orbtest::sourcePath(c.file));
        ASSERT_TRUE(font);
        EXPECT_EQ(font->name, c.name);
        EXPECT_NE(font->getGlyph(U'A'), 0);
    }
}

}  // namespace
