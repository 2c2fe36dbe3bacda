// Installed fonts through fontconfig. The tests read the DejaVu fonts that
// the project's dependencies install (fonts-dejavu-core): a machine without
// them skips, and fails under CI=true.
#include <gtest/gtest.h>

#include <algorithm>

#include "native/text/FontConfig.h"
#include "native/text/FontFace.h"
#include "tests/support/Unavailable.h"

namespace {

namespace FC = native::text::FontConfig;

class FontConfig : public ::testing::Test {
protected:
    // Runs before every fixture test and looks for "DejaVu Sans" in the sorted family list. When
    // it is missing, the test ends there as unavailable, so a machine without the fonts does not
    // report failed matches or missing glyphs.
    void SetUp() override {
        const auto fams = FC::families();
        if (std::find(fams.begin(), fams.end(), "DejaVu Sans") == fams.end())
            ORB_UNAVAILABLE() << "the DejaVu fonts are not installed (Debian package fonts-dejavu-core)";
    }
};

// This uses a plain TEST rather than the fixture. Mapping the underscore device names to generic
// families, and passing any other name through unchanged, needs no installed font.
TEST(FontConfigNames, DeviceNamesMapToGenericFamilies) {
    EXPECT_EQ(FC::deviceFamily("_sans"), "sans-serif");
    EXPECT_EQ(FC::deviceFamily("_serif"), "serif");
    EXPECT_EQ(FC::deviceFamily("_typewriter"), "monospace");
    EXPECT_EQ(FC::deviceFamily("DejaVu Sans"), "DejaVu Sans");
}

TEST_F(FontConfig, DeviceFontsResolveToLoadableFaces) {
    // "No Such Family Anywhere" must still yield a match, a face that loads, an 'a' glyph and a
    // non-empty family. So an unknown name falls back to some installed font instead of failing.
    for (const char* name : {"_sans", "_serif", "_typewriter", "DejaVu Sans", "No Such Family Anywhere"}) {
        SCOPED_TRACE(name);
        auto file = FC::match(name);
        ASSERT_TRUE(file);
        auto face = native::text::FontFace::fromFile(file->path, file->index);
        ASSERT_TRUE(face);
        EXPECT_NE(face->glyphIndex(U'a'), 0u);
        EXPECT_FALSE(file->family.empty());
    }
    // Asked twice, the same answer.
    EXPECT_EQ(FC::match("_sans")->path, FC::match("_sans")->path);
}

TEST_F(FontConfig, TypewriterIsMonospacedAndBoldIsBold) {
    auto mono = native::text::FontFace::fromFile(FC::match("_typewriter")->path);
    ASSERT_TRUE(mono);
    // Characters as narrow as 'i' and '.' and as wide as 'W' and 'm' are shaped at size 10. Only
    // in a monospaced face do all four advances equal the first.
    auto gs = mono->shape(U"iWm.", 0, 4, 10);
    ASSERT_EQ(gs.size(), 4u);
    for (const auto& g : gs) EXPECT_DOUBLE_EQ(g.xAdvance, gs[0].xAdvance);

    // The flags ask for bold and not italic. The face loaded from the matched file and index must
    // then report itself bold.
    auto bold = FC::match("_sans", true, false);
    ASSERT_TRUE(bold);
    auto face = native::text::FontFace::fromFile(bold->path, bold->index);
    ASSERT_TRUE(face);
    EXPECT_TRUE(face->isBold());
}

TEST_F(FontConfig, ListsInstalledFamilies) {
    auto fams = FC::families();
    EXPECT_TRUE(std::is_sorted(fams.begin(), fams.end()));
    EXPECT_NE(std::find(fams.begin(), fams.end(), "DejaVu Sans"), fams.end());
}

}  // namespace
