// Text field layout: the relations that code laying out labels and boxes
// relies on (widths, heights, gutters, wrapping, alignment, formats).
#include <gtest/gtest.h>

#include <cmath>

#include "TextFixtures.h"
#include "native/text/FontFace.h"
#include "runtime/Exception.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormatAlign.h"

namespace {

using stagekit::text::TextField;
using stagekit::text::TextFieldAutoSize;
using stagekit::text::TextFormat;
using stagekit::text::TextFormatAlign;

class TextFieldLayout : public texttest::TextTest {};

TEST_F(TextFieldLayout, ANewFieldHasTheUsualDefaults) {
    auto tf = TextField::create();
    EXPECT_EQ(tf->get_text(), "");
    EXPECT_DOUBLE_EQ(tf->get_width(), 100);
    EXPECT_DOUBLE_EQ(tf->get_height(), 100);
    EXPECT_EQ(tf->get_autoSize(), TextFieldAutoSize::NONE);
    EXPECT_FALSE(tf->get_wordWrap());
    auto f = tf->get_defaultTextFormat();
    EXPECT_EQ(f->size, 12.0);
    EXPECT_EQ(f->color, 0);
    EXPECT_EQ(f->align, TextFormatAlign::LEFT);
    // Empty text still counts as one line but measures zero in width and height.
    EXPECT_EQ(tf->get_numLines(), 1);
    EXPECT_DOUBLE_EQ(tf->get_textWidth(), 0);
    EXPECT_DOUBLE_EQ(tf->get_textHeight(), 0);
}

TEST_F(TextFieldLayout, TextWidthGrowsWithTheTextAndTheSize) {
    // Each text extends the previous one, so each width must be strictly larger.
    const char* texts[] = {"i", "it", "item", "items and more"};
    double last = 0;
    for (const char* t : texts) {
        const double w = field(t)->get_textWidth();
        EXPECT_GT(w, last) << t;
        last = w;
    }
    double lastSize = 0;
    for (double size : {8.0, 12.0, 16.0, 50.0, 100.0}) {
        auto tf = field("Score", size);
        EXPECT_GT(tf->get_textWidth(), lastSize) << size;
        // Width scales exactly with size. For example, if "Score" is 30 wide at 10, it must be 150
        // at 50, within 1e-9.
        EXPECT_NEAR(tf->get_textWidth() / size, field("Score", 10)->get_textWidth() / 10, 1e-9) << size;
        lastSize = tf->get_textWidth();
    }
}

TEST_F(TextFieldLayout, SameTextSameMetricsEveryTime) {
    auto a = field("Recent High Scores", 50);
    auto b = field("Recent High Scores", 50);
    EXPECT_EQ(a->get_textWidth(), b->get_textWidth());
    EXPECT_EQ(a->get_textHeight(), b->get_textHeight());
    const double w = a->get_textWidth();
    // Changing the text and setting it back must give the same width exactly, with nothing left
    // over from the other layout.
    a->set_text("something else entirely");
    a->set_text("Recent High Scores");
    EXPECT_EQ(a->get_textWidth(), w);
}

TEST_F(TextFieldLayout, AutoSizedFieldIsTheTextPlusBothGutters) {
    for (const char* t : {"", " ", "Play", "Loading Scores..."}) {
        SCOPED_TRACE(t);
        auto tf = field(t, 30);
        tf->set_autoSize(TextFieldAutoSize::LEFT);
        // 4 is the 2-pixel gutter on each side.
        EXPECT_DOUBLE_EQ(tf->get_width(), tf->get_textWidth() + 4);
        EXPECT_DOUBLE_EQ(tf->get_height(), tf->get_textHeight() + 4);
    }
    auto empty = field("", 30);
    empty->set_autoSize(TextFieldAutoSize::LEFT);
    EXPECT_DOUBLE_EQ(empty->get_width(), 4);
    EXPECT_DOUBLE_EQ(empty->get_textHeight(), 0);
    // A single space is one line high.
    auto space = field(" ", 30);
    // A DejaVu line is (1901 + 483) / 2048 ≈ 1.164 em, so about 34.9 at size 30, which is more
    // than 30.
    EXPECT_GT(space->get_textHeight(), 30);
    EXPECT_EQ(space->get_numLines(), 1);
}

TEST_F(TextFieldLayout, AutoSizeKeepsTheEdgeItIsNamedFor) {
    struct Case {
        int mode;
        double anchor;  // 0 left edge, 0.5 centre, 1 right edge
    };
    for (const Case c : {Case{TextFieldAutoSize::LEFT, 0}, Case{TextFieldAutoSize::CENTER, 0.5},
                         Case{TextFieldAutoSize::RIGHT, 1}}) {
        SCOPED_TRACE(c.mode);
        auto tf = field("Anchored", 20);
        tf->set_x(50);
        // The anchored point of the default 100-wide box. For CENTER this is 50 + 0.5 × 100 = 100,
        // and after auto-sizing to width w, x must become 100 − w / 2.
        const double before = 50 + c.anchor * tf->get_width();
        tf->set_autoSize(c.mode);
        const double w = tf->get_width();
        // The width must change, or the anchor check would pass without moving anything.
        EXPECT_NE(w, 100);
        EXPECT_NEAR(tf->get_x() + c.anchor * w, before, 1e-9);
    }
    // Without auto-size the box stays as set.
    auto fixed = field("A much longer text than the box", 20);
    fixed->set_width(60);
    EXPECT_DOUBLE_EQ(fixed->get_width(), 60);
    EXPECT_GT(fixed->get_textWidth(), 60);
}

TEST_F(TextFieldLayout, WordWrapBreaksAtSpacesAndKeepsWordsWhole) {
    const std::string text = "the quick brown fox jumps over the lazy dog again";
    auto tf = field(text, 16);
    tf->set_wordWrap(true);
    tf->set_width(120);
    ASSERT_GT(tf->get_numLines(), 2);
    std::string joined;
    for (int i = 0; i < tf->get_numLines(); ++i) {
        const std::string line = tf->getLineText(i);
        joined += line;
        // Each line ends at a word's end (its trailing space hangs).
        if (i + 1 < tf->get_numLines()) {
            // Only lines before the last must end in the space where the break happened.
            EXPECT_EQ(line.back(), ' ') << line;
        }
        // The field width less both gutters.
        EXPECT_LE(tf->getLineMetrics(i).width, 120 - 4) << line;
        // Each line's offset equals the characters in the lines before it, so no character is
        // skipped or repeated.
        EXPECT_EQ(tf->getLineOffset(i), static_cast<int>(joined.size() - line.size()));
    }
    EXPECT_EQ(joined, text);
    // Unwrapped, it is one line.
    tf->set_wordWrap(false);
    EXPECT_EQ(tf->get_numLines(), 1);
}

TEST_F(TextFieldLayout, AWordLongerThanTheLineBreaksInside) {
    auto tf = field("Supercalifragilistic", 20);
    tf->set_wordWrap(true);
    tf->set_width(80);
    ASSERT_GT(tf->get_numLines(), 1);
    int total = 0;
    for (int i = 0; i < tf->get_numLines(); ++i) {
        EXPECT_GT(tf->getLineLength(i), 0);
        // 76 is the 80-pixel field less both gutters.
        EXPECT_LE(tf->getLineMetrics(i).width, 76);
        total += tf->getLineLength(i);
    }
    // Splitting inside the word must neither drop nor duplicate a character.
    EXPECT_EQ(total, tf->get_length());
    // A field too narrow for one character still shows one per line.
    tf->set_width(5);
    // Only 1 pixel remains inside the gutters, yet each line still holds one character, giving 20
    // lines.
    EXPECT_EQ(tf->get_numLines(), tf->get_length());
}

TEST_F(TextFieldLayout, LineBreaksInTheTextStartNewLines) {
    struct Case {
        const char* text;
        int lines;
    };
    // \n, \r\n (counted once) and \r each break a line, and a trailing break adds an empty line,
    // so "\n\n" gives three.
    for (const Case c : {Case{"one", 1}, Case{"a\nb", 2}, Case{"a\r\nb", 2}, Case{"a\rb\rc", 3},
                         Case{"a\n", 2}, Case{"\n\n", 3}}) {
        SCOPED_TRACE(c.text);
        auto tf = field(c.text);
        EXPECT_EQ(tf->get_numLines(), c.lines);
        const auto m = tf->getLineMetrics(0);
        // Without leading, height is lines × (ascent + descent), and empty lines count in full.
        EXPECT_NEAR(tf->get_textHeight(), c.lines * (m.ascent + m.descent), 1e-9);
    }
}

TEST_F(TextFieldLayout, TextHeightAddsLinesAndTheLeadingBetweenThem) {
    auto tf = field("one\ntwo\nthree", 20);
    const double plain = tf->get_textHeight();
    const auto m = tf->getLineMetrics(0);
    EXPECT_NEAR(plain, 3 * (m.ascent + m.descent), 1e-9);
    // DejaVu Sans: ascent 1901/2048 em, descent 483/2048 em.
    EXPECT_NEAR(m.ascent, 20 * 1901.0 / 2048, 1e-9);
    // That is about 18.564 for the ascent and 4.717 for the descent at size 20.
    EXPECT_NEAR(m.descent, 20 * 483.0 / 2048, 1e-9);
    auto leading = TextFormat::create();
    leading->leading = 5.0;
    tf->setTextFormat(leading);
    EXPECT_NEAR(tf->get_textHeight(), plain + 2 * 5, 1e-9);
    EXPECT_NEAR(tf->getLineMetrics(1).height, m.ascent + m.descent + 5, 1e-9);
}

TEST_F(TextFieldLayout, AlignmentPlacesAShortLineInAWideField) {
    struct Case {
        int align;
        double expectedOffset;  // share of the free space left of the line
    };
    // START behaves like LEFT and END like RIGHT. JUSTIFY leaves this single line, which is also
    // the last, at the left.
    const Case cases[] = {
        {TextFormatAlign::LEFT, 0},  {TextFormatAlign::START, 0}, {TextFormatAlign::CENTER, 0.5},
        {TextFormatAlign::RIGHT, 1}, {TextFormatAlign::END, 1},   {TextFormatAlign::JUSTIFY, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.align);
        auto tf = field("Submit", 20);
        tf->set_width(300);
        auto f = TextFormat::create();
        f->align = c.align;
        tf->setTextFormat(f);
        const auto m = tf->getLineMetrics(0);
        // For example, a 70-wide line gives free = 226, so centring puts m.x at 2 + 113 = 115.
        const double free = 300 - 4 - m.width;
        EXPECT_NEAR(m.x, 2 + c.expectedOffset * free, 1e-9);
        auto box = tf->getCharBoundaries(0);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->x, m.x, 1e-9);
    }
}

TEST_F(TextFieldLayout, JustifyFillsEveryLineButTheLast) {
    auto tf = field("aa bb cc dd ee ff gg hh ii jj kk ll", 20);
    tf->set_wordWrap(true);
    tf->set_width(150);
    auto f = TextFormat::create();
    f->align = TextFormatAlign::JUSTIFY;
    tf->setTextFormat(f);
    const int n = tf->get_numLines();
    ASSERT_GT(n, 1);
    for (int i = 0; i + 1 < n; ++i) {
        // offset + length − 1 is the line's trailing space, so −2 is the last letter. Its right
        // edge must reach 148, the field width less the gutter.
        const int last = tf->getLineOffset(i) + tf->getLineLength(i) - 2;  // before the hanging space
        auto box = tf->getCharBoundaries(last);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->x + box->width, 150 - 2, 1e-6) << i;
    }
    const int lastLine = n - 1;
    const int end = tf->getLineOffset(lastLine) + tf->getLineLength(lastLine) - 1;
    // The last line has no trailing space and is not stretched, so it ends more than a pixel short
    // of 148.
    EXPECT_LT(tf->getCharBoundaries(end)->x + tf->getCharBoundaries(end)->width, 150 - 2 - 1);
}

TEST_F(TextFieldLayout, AFormatOverARangeChangesOnlyThatRange) {
    auto tf = field("abcdefgh", 20);
    std::vector<double> before;
    for (int i = 0; i < 8; ++i) before.push_back(tf->getCharBoundaries(i)->width);
    const double lineHeight = tf->get_textHeight();

    auto big = TextFormat::create();
    big->size = 40.0;
    big->color = 0xFF0000;
    // The range is half-open, so only c, d and e get the format; doubling the size from 20 to 40
    // doubles their widths.
    tf->setTextFormat(big, 2, 5);

    for (int i = 0; i < 8; ++i) {
        const double w = tf->getCharBoundaries(i)->width;
        if (i >= 2 && i < 5) {
            EXPECT_NEAR(w, 2 * before[i], 1e-9) << i;
        } else {
            EXPECT_DOUBLE_EQ(w, before[i]) << i;
        }
    }
    EXPECT_EQ(tf->getTextFormat(0, 2)->size, 20.0);
    EXPECT_EQ(tf->getTextFormat(0, 2)->color, 0);
    EXPECT_EQ(tf->getTextFormat(2, 5)->size, 40.0);
    EXPECT_EQ(tf->getTextFormat(2, 5)->color, 0xFF0000);
    EXPECT_EQ(tf->getTextFormat(5, 8)->size, 20.0);
    // The size is left unset because it differs over the range, while the font, the same
    // everywhere, is still reported.
    EXPECT_FALSE(tf->getTextFormat()->size);  // mixed over the whole text
    EXPECT_EQ(tf->getTextFormat()->font, "DejaVu Sans");
    EXPECT_NEAR(tf->get_textHeight(), 2 * lineHeight, 1e-9);  // the line takes its largest font

    // Setting the text again gives all of it the default format.
    tf->set_text("abcdefgh");
    EXPECT_EQ(tf->getTextFormat()->size, 20.0);
}

TEST_F(TextFieldLayout, RangeIndicesAreClampedAndAnEmptyTextIsLeftAlone) {
    auto big = TextFormat::create();
    big->size = 40.0;

    auto empty = field("", 20);
    // Formatting an empty text changes nothing; it neither adds text nor alters the reported size.
    empty->setTextFormat(big);
    empty->setTextFormat(big, 0, 10);
    EXPECT_EQ(empty->get_text(), "");
    EXPECT_EQ(empty->getTextFormat()->size, 20.0);

    struct Case {
        int begin, end;
        const char* sizes;  // per character: s small, B big
    };
    // As the cases show, -1, -1 covers all the text, and an end of -1 with a valid begin covers
    // one character. A negative begin starts at 0, an end past the text is clamped, and an
    // inverted, empty or out-of-range span formats nothing.
    const Case cases[] = {
        {-1, -1, "BBBB"}, {1, -1, "sBss"}, {2, 100, "ssBB"}, {-1, 2, "BBss"},
        {3, 1, "ssss"},   {9, 12, "ssss"}, {0, 0, "ssss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << ", " << c.end);
        auto tf = field("abcd", 20);
        tf->setTextFormat(big, c.begin, c.end);
        std::string got;
        // Each character is probed with its own one-character range.
        for (int i = 0; i < 4; ++i) got += tf->getTextFormat(i, i + 1)->size == 40.0 ? 'B' : 's';
        EXPECT_EQ(got, c.sizes);
    }
}

TEST_F(TextFieldLayout, DefaultFormatMergesAndAppliesToNewText) {
    auto tf = TextField::create();
    tf->set_defaultTextFormat(TextFormat::create("DejaVu Sans", 10.0));
    auto colour = TextFormat::create();
    colour->color = 0x00FF00;
    // A second default format that sets only the colour is merged in, keeping the font and size
    // from the first.
    tf->set_defaultTextFormat(colour);
    auto f = tf->get_defaultTextFormat();
    EXPECT_EQ(f->font, "DejaVu Sans");
    EXPECT_EQ(f->size, 10.0);
    EXPECT_EQ(f->color, 0x00FF00);
    f->size = 99.0;  // a copy
    EXPECT_EQ(tf->get_defaultTextFormat()->size, 10.0);

    tf->set_text("abc");
    tf->set_textColor(0x123456);
    // set_textColor recolours the existing text, and appended text takes the same colour.
    EXPECT_EQ(tf->getTextFormat()->color, 0x123456);
    tf->appendText("de");
    EXPECT_EQ(tf->get_text(), "abcde");
    EXPECT_EQ(tf->getTextFormat(3, 5)->color, 0x123456);
    // The range [1, 3), "bc", is replaced, so "abcde" becomes "aXYZde".
    tf->replaceText(1, 3, "XYZ");
    EXPECT_EQ(tf->get_text(), "aXYZde");
    // The out-of-range indices are clamped to the whole text, which the empty replacement clears.
    tf->replaceText(-5, 100, "");
    EXPECT_EQ(tf->get_text(), "");
}

TEST_F(TextFieldLayout, CyrillicMeasuresWithAFaceThatHasItsGlyphs) {
    auto tf = field("Привет, мир", 20);
    const auto& layout = tf->layout();
    ASSERT_EQ(layout.lines().size(), 1u);
    const auto& glyphs = layout.lines()[0].glyphs;
    EXPECT_EQ(glyphs.size(), 10u);  // every character but the space
    // Index 0 is the missing glyph, so nonzero indices show that a face with Cyrillic was chosen.
    for (const auto& g : glyphs) EXPECT_NE(g.index, 0u);
    EXPECT_GT(tf->get_textWidth(), 80);
    EXPECT_EQ(tf->get_length(), 11);
}

TEST_F(TextFieldLayout, UnknownFontsFallBackToAnInstalledFace) {
    // Under both embedding settings, an unknown name and the three generic names all resolve to a
    // face that has Latin glyphs.
    for (bool embed : {true, false}) {
        for (const char* name : {"No Such Font", "_sans", "_serif", "_typewriter"}) {
            SCOPED_TRACE(name);
            auto tf = TextField::create();
            tf->set_embedFonts(embed);
            tf->set_defaultTextFormat(TextFormat::create(std::string(name), 20.0));
            tf->set_text("Hello");
            EXPECT_GT(tf->get_textWidth(), 20);
            for (const auto& g : tf->layout().lines()[0].glyphs) EXPECT_NE(g.index, 0u);
        }
    }
    // Typewriter text is monospaced.
    auto mono = field("iiii", 20, "_typewriter");
    auto wide = field("WWWW", 20, "_typewriter");
    // Narrow i and wide W measure the same only in a monospaced face.
    EXPECT_DOUBLE_EQ(mono->get_textWidth(), wide->get_textWidth());
}

TEST_F(TextFieldLayout, BoldUsesTheRegisteredBoldFace) {
    auto regular = field("Bold text", 20);
    auto bold = field("Bold text", 20);
    auto b = TextFormat::create();
    b->bold = true;
    bold->setTextFormat(b);
    EXPECT_GT(bold->get_textWidth(), regular->get_textWidth());
    const auto& layout = bold->layout();
    const auto& style = layout.styles()[layout.lines()[0].glyphs[0].style];
    // The wider text comes from a real bold face, not from emboldening the regular one.
    EXPECT_FALSE(style.syntheticBold);
    EXPECT_EQ(style.face->fullName(), "DejaVu Sans Bold");
}

TEST_F(TextFieldLayout, RegisteringAFontLaterIsSeenByExistingFields) {
    // Cleared first so the monospace font is not registered when the field is created. After
    // registration, the same field's layout must use it.
    stagekit::text::Font::unregisterAll();
    auto tf = field("Mono", 20, "DejaVu Sans Mono");
    tf->set_embedFonts(true);
    const double before = tf->get_textWidth();
    stagekit::text::Font::registerFont(texttest::loadFont("DejaVuSansMono.ttf"));
    EXPECT_EQ(tf->layout().styles()[0].face->fullName(), "DejaVu Sans Mono");
    EXPECT_GT(before, 0);
}

TEST_F(TextFieldLayout, HitTestingFindsCharactersAndLines) {
    auto tf = field("ab\ncd", 20);
    // Index 2 is the line break, which has no box.
    for (int i : {0, 1, 3, 4}) {
        auto box = tf->getCharBoundaries(i);
        ASSERT_TRUE(box) << i;
        // The centre of each character's box maps back to that character.
        EXPECT_EQ(tf->getCharIndexAtPoint(box->x + box->width / 2, box->y + box->height / 2), i);
        EXPECT_EQ(tf->getLineIndexOfChar(i), i < 3 ? 0 : 1);
    }
    EXPECT_FALSE(tf->getCharBoundaries(2));  // the line break
    EXPECT_FALSE(tf->getCharBoundaries(5));
    EXPECT_FALSE(tf->getCharBoundaries(-1));
    // Points to the right of the text or above it hit no character.
    EXPECT_EQ(tf->getCharIndexAtPoint(90, 10), -1);
    EXPECT_EQ(tf->getCharIndexAtPoint(5, -3), -1);
    EXPECT_EQ(tf->getLineIndexAtPoint(5, 5), 0);
    // The 2-pixel gutter plus the first line's height, plus one pixel more, lands in the second
    // line.
    EXPECT_EQ(tf->getLineIndexAtPoint(5, 2 + tf->getLineMetrics(0).height + 1), 1);
    EXPECT_EQ(tf->getLineIndexAtPoint(5, 99), -1);
    EXPECT_EQ(tf->getLineIndexOfChar(10), -1);
    EXPECT_THROW(tf->getLineMetrics(2), runtime::Exception);
    EXPECT_THROW(tf->getLineText(-1), runtime::Exception);

    // A reversed selection is stored in order, begin 1 and end 4, and an end past the text is
    // clamped to the length, 5.
    tf->setSelection(4, 1);
    EXPECT_EQ(tf->get_selectionBeginIndex(), 1);
    EXPECT_EQ(tf->get_selectionEndIndex(), 4);
    tf->setSelection(0, 50);
    EXPECT_EQ(tf->get_selectionEndIndex(), 5);
}

}  // namespace
