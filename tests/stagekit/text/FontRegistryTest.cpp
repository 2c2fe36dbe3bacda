// The display layer's font registry: registration by class, order, names,
// device fonts and the per-character glyph test.
#include <gtest/gtest.h>

#include <algorithm>

#include "TextFixtures.h"
#include "runtime/Exception.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "stagekit/text/FontStyle.h"
#include "stagekit/text/FontType.h"

namespace {

using stagekit::text::Font;

// A font class as the embedded font wrappers are: its constructor takes over
// a freshly loaded application-layer font and keeps that font's name.
class SerifWrapper : public Font {
public:
    // Counts construct() calls, so the tests can see how many instances a registration builds; it
    // persists across tests.
    static int made;
    // The two-step creation that the type factory below calls: allocate first, then construct.
    static std::shared_ptr<SerifWrapper> create() {
        auto f = std::make_shared<SerifWrapper>();
        f->construct();
        return f;
    }
    void construct() {
        ++made;
        // The font bytes are loaded into an application-layer font and copied in before
        // Font::construct runs. That is why the instance reports the file's name, "DejaVu Serif
        // Bold", and its bold style.
        auto hk = hostkit::text::Font::create();
        hk->loadBytes(texttest::readFile(texttest::kDejaVu + "DejaVuSerif-Bold.ttf"));
        fromHostkitFont(*hk);
        Font::construct();
    }
};
int SerifWrapper::made = 0;

// Derives only from runtime::Object and is defined without super<Font>, so registering it must be
// refused.
class NotAFont : public runtime::Object {};

// Defined at namespace scope so both types exist before any test looks them up with Type::byName.
const auto regWrapper =
    runtime::Type::define<SerifWrapper>("test.text.SerifWrapper").super<Font>().factory([] {
        return SerifWrapper::create();
    });
const auto regNotAFont = runtime::Type::define<NotAFont>("test.text.NotAFont").factory([] {
    return std::make_shared<NotAFont>();
});

class FontRegistry : public testing::Test {
protected:
    // Clearing the registry both before and after keeps each test independent of the others and of
    // registrations made elsewhere.
    void SetUp() override { Font::unregisterAll(); }
    void TearDown() override { Font::unregisterAll(); }
};

std::vector<std::string> names(const std::vector<std::shared_ptr<Font>>& fonts) {
    std::vector<std::string> out;
    for (const auto& f : fonts) out.push_back(f->get_fontName());
    return out;
}

TEST_F(FontRegistry, RegisteringAClassMakesOneInstanceFiledUnderItsName) {
    // Reset here because the static counter keeps values from earlier tests.
    SerifWrapper::made = 0;
    Font::registerFont(*runtime::Type::byName("test.text.SerifWrapper"));
    EXPECT_EQ(SerifWrapper::made, 1);
    auto fonts = Font::enumerateFonts();
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0]->get_fontName(), "DejaVu Serif Bold");
    EXPECT_EQ(fonts[0]->get_fontStyle(), stagekit::text::FontStyle::BOLD);
    EXPECT_EQ(fonts[0]->get_fontType(), stagekit::text::FontType::EMBEDDED);
    EXPECT_EQ(Font::findRegistered("DejaVu Serif Bold"), fonts[0]);
    // Also found by its family name.
    EXPECT_EQ(Font::findRegistered("DejaVu Serif"), fonts[0]);
    EXPECT_EQ(Font::findRegistered("Nothing Like It"), nullptr);

    // Registering the same class again builds a second instance, and the registry keeps both
    // rather than merging them by name.
    Font::registerFont<SerifWrapper>();
    EXPECT_EQ(SerifWrapper::made, 2);
    EXPECT_EQ(Font::enumerateFonts().size(), 2u);
}

TEST_F(FontRegistry, KeepsRegistrationOrderAndTheNamesOfTheData) {
    for (const char* f : {"DejaVuSerif.ttf", "DejaVuSansMono.ttf", "DejaVuSans.ttf"})
        Font::registerFont(texttest::loadFont(f));
    EXPECT_EQ(names(Font::enumerateFonts()),
              (std::vector<std::string>{"DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans"}));
}

TEST_F(FontRegistry, RefusesWhatIsNoFont) {
    EXPECT_THROW(Font::registerFont(*runtime::Type::byName("test.text.NotAFont")), runtime::Exception);
    // A null font pointer is refused as well, and neither failure leaves an entry behind.
    EXPECT_THROW(Font::registerFont(std::shared_ptr<Font>()), runtime::Exception);
    EXPECT_TRUE(Font::enumerateFonts().empty());
}

TEST_F(FontRegistry, DeviceFontsFollowTheRegisteredOnes) {
    Font::registerFont(texttest::loadFont("DejaVuSans.ttf"));
    // With true, the registered font comes first and device fonts follow, so the device copy of
    // DejaVu Sans is searched for from index 1 on.
    auto all = Font::enumerateFonts(true);
    ASSERT_GT(all.size(), 1u);
    EXPECT_EQ(all[0]->get_fontType(), stagekit::text::FontType::EMBEDDED);
    auto dev = std::find_if(all.begin() + 1, all.end(),
                            [](const auto& f) { return f->get_fontName() == "DejaVu Sans"; });
    ASSERT_NE(dev, all.end());
    EXPECT_EQ((*dev)->get_fontType(), stagekit::text::FontType::DEVICE);
    EXPECT_TRUE((*dev)->hasGlyphs("abc"));
    // Device fonts are listed, not registered.
    EXPECT_EQ(Font::enumerateFonts(false).size(), 1u);
}

TEST_F(FontRegistry, GlyphCoverageDecidesPerCharacter) {
    // How a score list picks a font: a name is covered when every one of its
    // characters has a glyph (index not 0).
    auto sans = texttest::loadFont("DejaVuSans.ttf");
    struct Case {
        const char* text;
        bool covered;
    };
    // The empty string counts as covered because it has no character to miss. The CJK names fail
    // because DejaVu Sans lacks those glyphs, and one such character is enough to fail a mixed
    // name.
    const Case cases[] = {
        {"", true}, {"Player One", true}, {"Зоя", true}, {"Zoë", true}, {"名前", false}, {"Ann名", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sans->hasGlyphs(c.text), c.covered);
        bool each = true;
        // Cross-checks hasGlyphs by hand: the text is decoded to code points and each is looked
        // up, where glyph index 0 means missing.
        for (char32_t ch : runtime::Utf8::decode(c.text)) each = each && sans->getGlyph(ch) != 0;
        EXPECT_EQ(each, c.covered);
    }
    // A font made from a name alone has no glyphs, so it covers only the empty string.
    auto empty = Font::create("Empty");
    EXPECT_FALSE(empty->hasGlyphs("a"));
    EXPECT_TRUE(empty->hasGlyphs(""));
}

TEST_F(FontRegistry, ANamedFontWithoutNameKeepsTheCopiedOne) {
    auto hk = hostkit::text::Font::fromFile(texttest::kDejaVu + "DejaVuSans.ttf");
    ASSERT_TRUE(hk);
    auto f = std::make_shared<Font>();
    f->fromHostkitFont(*hk);
    f->construct();
    EXPECT_EQ(f->get_fontName(), "DejaVu Sans");
    EXPECT_EQ(f->face(), hk->face());  // the face is shared, not parsed again
    auto g = Font::create("Other Name");
    EXPECT_EQ(g->get_fontName(), "Other Name");
}

}  // namespace
