// The four fonts: format, the names the system looks them up by, and the
// coverage that decides which font a score-list name is drawn with.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AssetFiles.h"
#include "hostkit/text/Font.h"
#include "runtime/Resources.h"

namespace {

using namespace assets_test;

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(FT_Init_FreeType(&lib), 0); }
    static void TearDownTestSuite() { FT_Done_FreeType(lib); }

    // bytes is declared before face and FT_Done_Face runs in the destructor body, so the buffer
    // FreeType reads from outlives the face.
    struct Face {
        Bytes bytes;
        FT_Face face = nullptr;
        ~Face() {
            if (face) FT_Done_Face(face);
        }
        // Glyph index 0 is the missing glyph, so any other index means the character is covered.
        bool covers(char32_t c) const { return FT_Get_Char_Index(face, c) != 0; }
        // Returns the first Microsoft-platform record with this id, taking the low byte of each
        // UTF-16BE unit: "M" stored as 0x00 0x4D gives 'M'. Records on other platforms are
        // skipped, and no match gives an empty string.
        std::string name(FT_UShort id) const {
            FT_SfntName n;
            for (FT_UInt i = 0, k = FT_Get_Sfnt_Name_Count(face); i < k; ++i) {
                if (FT_Get_Sfnt_Name(face, i, &n) || n.name_id != id) continue;
                if (n.platform_id == TT_PLATFORM_MICROSOFT) {
                    std::string s;  // UTF-16BE, ASCII names only here
                    for (FT_UInt j = 1; j < n.string_len; j += 2) s += static_cast<char>(n.string[j]);
                    return s;
                }
            }
            return {};
        }
    };

    // Never returns null: a missing resource or a FreeType error leaves face null, which each test
    // asserts on.
    static std::unique_ptr<Face> load(const std::string& resourceName) {
        auto f = std::make_unique<Face>();
        f->bytes = resource(resourceName);
        if (f->bytes.empty() ||
            FT_New_Memory_Face(lib, f->bytes.data(), static_cast<FT_Long>(f->bytes.size()), 0, &f->face))
            f->face = nullptr;
        return f;
    }

    static FT_Library lib;
};

FT_Library Fonts::lib = nullptr;

// cff picks the expected first four bytes, "OTTO" for CFF outlines or 0x00010000 for TrueType; the
// glyph count must lie between minGlyphs and maxGlyphs.
struct FontCase {
    const char* resource;
    const char* path;
    const char* family;
    bool cff;
    unsigned unitsPerEm;  // 0: any
    long minGlyphs, maxGlyphs;
};

TEST_F(Fonts, EachFontLoadsUnderTheNameTheSystemUses) {
    const std::vector<FontCase> cases = {
        {"HOSTKIT_font___ASSET__assets_fonts_blippo_black_otf", "assets/fonts/Blippo Black.otf",
         "Blippo Black", true, 0, 200, 300},
        {"HOSTKIT_font___ASSET__assets_fonts_mobo_otf", "assets/fonts/MOBO.otf", "MOBO", true, 0, 8000,
         16000},
        {"HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf", "orb/fonts/nokiafc22.ttf",
         "Nokia Cellphone FC Small", false, 2048, 150, 260},
        {"HOSTKIT_font___ASSET__orb_fonts_monsterrat_ttf", "orb/fonts/monsterrat.ttf", "Monsterrat", false,
         1000, 200, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        auto f = load(c.resource);
        ASSERT_NE(f->face, nullptr);
        EXPECT_EQ(f->bytes, file(c.path));
        // The leading tag shows which outline format the file holds, independent of its extension.
        EXPECT_EQ(std::memcmp(f->bytes.data(), c.cff ? "OTTO" : "\x00\x01\x00\x00", 4), 0);
        EXPECT_STREQ(f->face->family_name, c.family);
        EXPECT_EQ(f->name(TT_NAME_ID_FONT_FAMILY), c.family);
        // Family and full name must both equal the family, as reported by FreeType and as read
        // from the name table.
        EXPECT_EQ(f->name(TT_NAME_ID_FULL_NAME), c.family);
        if (c.unitsPerEm) {
            EXPECT_EQ(f->face->units_per_EM, c.unitsPerEm);
        }
        EXPECT_GE(f->face->num_glyphs, c.minGlyphs);
        EXPECT_LE(f->face->num_glyphs, c.maxGlyphs);
        EXPECT_TRUE(FT_IS_SCALABLE(f->face));
        EXPECT_FALSE(f->name(TT_NAME_ID_COPYRIGHT).empty()) << "copyright kept";
        // Every printable ASCII character from 0x21 to 0x7E must have a glyph.
        for (char32_t ch = 0x21; ch < 0x7F; ++ch) EXPECT_TRUE(f->covers(ch)) << static_cast<int>(ch);
    }
}

TEST_F(Fonts, BlippoCoversLatinOnlySoOtherScriptsFallToMobo) {
    auto blippo = load("HOSTKIT_font___ASSET__assets_fonts_blippo_black_otf");
    auto mobo = load("HOSTKIT_font___ASSET__assets_fonts_mobo_otf");
    ASSERT_TRUE(blippo->face && mobo->face);
    // Blippo covers space through tilde and Latin-1 from 0xA1 to 0xFF, and its weight class is
    // 900.
    for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(blippo->covers(c)) << static_cast<int>(c);
    for (char32_t c = 0xA1; c <= 0xFF; ++c) EXPECT_TRUE(blippo->covers(c)) << static_cast<int>(c);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(blippo->face, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    EXPECT_EQ(os2->usWeightClass, 900);
    // Cyrillic, kana, ideographs and full-width forms: MOBO has them, Blippo not.
    for (char32_t c : {U'Д', U'ж', U'あ', U'ン', U'山', U'田', U'中', U'国', U'Ａ', U'１', U'。'}) {
        EXPECT_FALSE(blippo->covers(c)) << static_cast<int>(c);
        EXPECT_TRUE(mobo->covers(c)) << static_cast<int>(c);
    }
    EXPECT_TRUE(mobo->covers(U'é'));
    EXPECT_TRUE(FT_HAS_VERTICAL(mobo->face)) << "vertical metrics kept";
}

TEST_F(Fonts, DefaultFontIsCrispPixelsAtSizeEight) {
    auto f = load("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf");
    ASSERT_NE(f->face, nullptr);
    ASSERT_EQ(FT_Set_Pixel_Sizes(f->face, 0, 8), 0);
    // A line of about 8 to 10 pixels, so a button label fits its 20-pixel face.
    long line = f->face->size->metrics.height >> 6;
    EXPECT_GE(line, 8);
    EXPECT_LE(line, 10);
    // Rendered monochrome, a capital H must be exactly 4 pixels wide and 6 rows tall.
    ASSERT_EQ(FT_Load_Char(f->face, 'H', FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME), 0);
    FT_Bitmap& bm = f->face->glyph->bitmap;
    EXPECT_EQ(bm.rows, 6u) << "capitals are six pixels tall";
    EXPECT_EQ(bm.width, 4u);
    // "Submit" fits the 76 usable pixels of an 80-pixel button.
    long width = 0;
    for (char c : std::string("Submit")) {
        ASSERT_EQ(FT_Load_Char(f->face, c, FT_LOAD_DEFAULT), 0);
        // Each advance is truncated to whole pixels before summing, so the total can fall slightly
        // below the true width.
        width += f->face->glyph->advance.x >> 6;
    }
    EXPECT_LE(width, 76);
    EXPECT_GE(width, 20);
    for (char32_t c : {U'Ä', U'é', U'ß', U'ñ', U'€'}) EXPECT_TRUE(f->covers(c)) << static_cast<int>(c);
}

TEST(PlatformFonts, EmbeddedFontsTakeTheNamesTheSystemLooksUp) {
    struct Named {
        const char* resource;
        const char* name;
    };
    for (const Named& n : {Named{"HOSTKIT_font___ASSET__assets_fonts_blippo_black_otf", "Blippo Black"},
                           Named{"HOSTKIT_font___ASSET__assets_fonts_mobo_otf", "MOBO"},
                           Named{"HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf", "Nokia Cellphone FC Small"},
                           Named{"HOSTKIT_font___ASSET__orb_fonts_monsterrat_ttf", "Monsterrat"}}) {
        SCOPED_TRACE(n.resource);
        auto bytes = runtime::Resources::get(n.resource);
        ASSERT_TRUE(bytes.has_value());
        // Goes through hostkit's own loader on the raw resource bytes; both name and familyName
        // must match, and 'A' must map to a non-zero glyph.
        auto font = hostkit::text::Font::fromBytes(*bytes);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name, n.name);
        EXPECT_EQ(font->familyName(), n.name);
        EXPECT_NE(font->getGlyph(U'A'), 0);
    }
}

}  // namespace
