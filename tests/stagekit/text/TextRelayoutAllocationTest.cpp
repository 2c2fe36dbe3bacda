// A text field laid out again after a change of format (as a text sprite
// does for each copy of its border and then for its text) takes no memory
// from the heap once it has been laid out before: the face lookups, the
// styles, shaping, line breaking and the lines' glyph lists reuse what the
// last layout had.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TextFixtures.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "support/CountingAllocator.h"

namespace {

using stagekit::text::TextField;
using stagekit::text::TextFormat;

class TextRelayout : public texttest::TextTest {};

TEST_F(TextRelayout, ALayoutAfterAFormatChangeAllocatesNothing) {
    struct Case {
        const char* name;
        std::shared_ptr<TextField> field;
    };
    auto wrapped = field("Two words wrap into lines, and a ranged word stands out", 16);
    wrapped->set_wordWrap(true);
    wrapped->set_width(120);
    wrapped->setTextFormat(TextFormat::create(std::nullopt, 22.0), 10, 16);
    auto installed = field("SCORE 370", 20, "_sans");
    installed->set_embedFonts(false);
    auto sized = field("KILLS 12", 28);
    sized->set_autoSize(stagekit::text::TextFieldAutoSize::LEFT);
    const Case cases[] = {{"an embedded font", field("SCORE 370")},
                          {"an installed font", installed},
                          {"a wrapped text of two sizes", wrapped},
                          {"a field that sizes itself", sized}};
    const auto border = TextFormat::create(std::nullopt, std::nullopt, 0xFF0000);
    const auto text = TextFormat::create(std::nullopt, std::nullopt, 0xFFFFFF);
    for (const Case& c : cases) {
        // One round as a text sprite's redraw has it: the border's colour,
        // then the text's, each laid out and measured.
        double measured = 0;
        auto round = [&] {
            c.field->setTextFormat(border);
            measured += c.field->get_width() + c.field->get_textHeight();
            c.field->setTextFormat(text);
            measured += c.field->get_textWidth() + c.field->get_height() + c.field->get_numLines();
        };
        round();
        round();
        const double firstRounds = measured;
        const auto before = benchsupport::allocationsHere();
        for (int i = 0; i < 3; ++i) round();
        EXPECT_EQ(benchsupport::allocationsHere() - before, 0u) << c.name;
        // The rounds laid the text out: it has a size.
        EXPECT_GT(firstRounds, 0) << c.name;
        EXPECT_DOUBLE_EQ(measured, firstRounds * 2.5) << c.name;
    }
}

}  // namespace
