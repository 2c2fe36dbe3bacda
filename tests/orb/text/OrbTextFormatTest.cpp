// The text's value types: alignment conversions both ways (directly and by
// name), the border style names, the format and range records, and how the
// text sprite applies ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "orb/text/OrbText.h"
#include "orb/text/OrbTextAlign.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/text/OrbTextFormat.h"
#include "orb/text/OrbTextFormatRange.h"
#include "runtime/Dynamic.h"
#include "runtime/EnumType.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "tests/orb/text/TextFixture.h"

using orb::text::OrbText;
using orb::text::OrbTextAlign;
using orb::text::OrbTextBorderStyle;
using orb::text::OrbTextFormat;
using orb::text::OrbTextFormatRange;
using runtime::Dynamic;

namespace {

// toStagekit gives its own number only to the exact lowercase names center, justify and right;
// every other input, whether a case variant, padded text, empty string, unknown word or null, gets
// 3, the same number as left.
TEST(TextAlign, ToTheDisplayLayersNumbers) {
    const std::pair<std::optional<std::string>, int> cases[] = {
        {"center", 0}, {"justify", 2}, {"right", 4}, {"left", 3},   {std::nullopt, 3},
        {"Center", 3}, {"RIGHT", 3},   {"", 3},      {" right", 3}, {"start", 3},
    };
    // The failure message prints the input, with the word null for an absent optional.
    for (const auto& [align, expected] : cases)
        EXPECT_EQ(OrbTextAlign::toStagekit(align), expected) << align.value_or("null");
}

// fromStagekit accepts any Dynamic: the integers 0, 2 and 4 and the whole-valued doubles 2.0 and
// 4.0 map to names, while 3, 1, 5, -1, 2.5, the string "0", a boolean and an empty Dynamic all
// come out as left.
TEST(TextAlign, FromTheDisplayLayersNumbers) {
    const std::pair<Dynamic, const char*> cases[] = {
        {Dynamic(0), "center"},    {Dynamic(2), "justify"}, {Dynamic(4), "right"},  {Dynamic(3), "left"},
        {Dynamic(1), "left"},      {Dynamic(5), "left"},    {Dynamic(), "left"},    {Dynamic(-1), "left"},
        {Dynamic(2.0), "justify"}, {Dynamic(4.0), "right"}, {Dynamic(2.5), "left"}, {Dynamic("0"), "left"},
        {Dynamic(true), "left"},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(OrbTextAlign::fromStagekit(value), expected) << value.toString();
    // The overload taking an optional int uses the same mapping, and an empty optional gives left.
    EXPECT_EQ(OrbTextAlign::fromStagekit(std::optional<int>(0)), "center");
    EXPECT_EQ(OrbTextAlign::fromStagekit(std::optional<int>()), "left");
    // End and start do not survive the way back.
    for (int v : {1, 5}) EXPECT_EQ(OrbTextAlign::toStagekit(OrbTextAlign::fromStagekit(Dynamic(v))), 3);
    // The four names that toStagekit recognises survive the round trip from name to number and
    // back unchanged.
    for (const char* a : {"left", "center", "right", "justify"})
        EXPECT_EQ(OrbTextAlign::fromStagekit(Dynamic(OrbTextAlign::toStagekit(std::string(a)))), a);
}

// Reaches both conversions through runtime reflection: it looks the type up by its registered
// name, creates an instance and reads each conversion as a field holding a callable.
TEST(TextAlign, ConversionsCallableByName) {
    const auto* type = runtime::Type::byName("orb.text._OrbText.OrbTextAlign_Impl_");
    ASSERT_NE(type, nullptr);
    const Dynamic impl = Dynamic(type->createInstance());
    const Dynamic to = runtime::Reflect::field(impl, "toStagekit");
    const Dynamic from = runtime::Reflect::field(impl, "fromStagekit");
    ASSERT_TRUE(to.isFunction());
    ASSERT_TRUE(from.isFunction());
    EXPECT_EQ(to.asFunction()({Dynamic("right")}).asInt(), 4);
    // An empty Dynamic and a call with no arguments both give 3, which matches the null case of
    // the direct conversion.
    EXPECT_EQ(to.asFunction()({Dynamic()}).asInt(), 3);
    EXPECT_EQ(to.asFunction()({}).asInt(), 3);
    EXPECT_EQ(from.asFunction()({Dynamic(2)}).asString(), "justify");
    // A string passed where a number is expected gives left, not an error.
    EXPECT_EQ(from.asFunction()({Dynamic("x")}).asString(), "left");
}

// For each style, the short name, the qualified toString form and the parse back must agree, and
// the reflected enumeration must have exactly four constructors that take no arguments, each at
// the index equal to the enum's integer value.
TEST(TextBorderStyle, NamesIndicesAndTheEnumerationByName) {
    const std::pair<OrbTextBorderStyle, const char*> cases[] = {
        {OrbTextBorderStyle::NONE, "NONE"},
        {OrbTextBorderStyle::SHADOW, "SHADOW"},
        {OrbTextBorderStyle::OUTLINE, "OUTLINE"},
        {OrbTextBorderStyle::OUTLINE_FAST, "OUTLINE_FAST"}};
    const auto* e = runtime::EnumType::byName("orb.text.OrbTextBorderStyle");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->constructors().size(), 4u);
    for (const auto& [style, name] : cases) {
        EXPECT_STREQ(orb::text::orbTextBorderStyleName(style), name);
        EXPECT_EQ(orb::text::orbTextBorderStyleToString(style), std::string("OrbTextBorderStyle.") + name);
        EXPECT_EQ(orb::text::orbTextBorderStyleFromName(name), style);
        EXPECT_EQ(e->indexOf(name), static_cast<int>(style));
        EXPECT_EQ(e->constructor(name)->arity, 0);
    }
    // Parsing by name is case-sensitive, so the lowercase spelling gives an empty result.
    EXPECT_FALSE(orb::text::orbTextBorderStyleFromName("outline"));
}

// make with no arguments leaves every attribute of the inner format unset and the border colour at
// 0; given arguments fill color, bold, italic and border colour in that order, and font and size
// stay unset.
TEST(TextFormatRecords, FormatSetsOnlyWhatItIsGiven) {
    auto none = OrbTextFormat::make();
    EXPECT_EQ(none->borderColor, 0);
    ASSERT_TRUE(none->format);
    EXPECT_FALSE(none->format->font);
    EXPECT_FALSE(none->format->size);
    EXPECT_FALSE(none->format->color);
    EXPECT_FALSE(none->format->bold);
    EXPECT_FALSE(none->format->italic);
    EXPECT_FALSE(none->format->align);

    auto some = OrbTextFormat::make(0xFF0000, true, false, static_cast<int>(0xFF00FF00u));
    EXPECT_EQ(some->format->color, 0xFF0000);
    EXPECT_EQ(some->format->bold, true);
    EXPECT_EQ(some->format->italic, false);
    EXPECT_FALSE(some->format->font);
    EXPECT_FALSE(some->format->size);
    EXPECT_EQ(some->borderColor, static_cast<int>(0xFF00FF00u));

    // The range record holds the same format object that was passed in and starts active with the
    // given start and end.
    auto range = OrbTextFormatRange::make(some, 2, 5);
    ASSERT_TRUE(range->range);
    EXPECT_EQ(range->range->start, 2);
    EXPECT_EQ(range->range->end, 5);
    EXPECT_TRUE(range->range->active);
    EXPECT_EQ(range->format, some);
}

// Reflective creation with no arguments matches the default make: border colour 0 and a format
// object present. Setting the range's format field by reflection stores the very object that the
// typed member then returns.
TEST(TextFormatRecords, MadeByName) {
    const auto* f = runtime::Type::byName("orb.text.OrbTextFormat");
    const auto* r = runtime::Type::byName("orb.text._OrbText.OrbTextFormatRange");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(r, nullptr);
    const Dynamic format = Dynamic(f->createInstance());
    EXPECT_EQ(runtime::Reflect::field(format, "borderColor").asInt(), 0);
    EXPECT_TRUE(runtime::Reflect::field(format, "format").isInstance());
    const Dynamic range = Dynamic(r->createInstance());
    runtime::Reflect::setField(range, "format", format);
    EXPECT_EQ(range.asObject<OrbTextFormatRange>()->format, format.asObject<OrbTextFormat>());
    EXPECT_TRUE(runtime::Reflect::field(range, "range").isInstance());
}

using TextRanges = TextFixture;

// The colours of the pixels of each character cell of a one-line text in a
// wide fixed field: the set of opaque RGB values between two x positions.
std::vector<std::uint32_t> coloursBetween(const stagekit::display::BitmapData& b, int x0, int x1) {
    // Gathers distinct colours in the order they are first seen, so the callers sort the result
    // before comparing.
    std::vector<std::uint32_t> found;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = x0; x < x1 && x < b.get_width(); ++x) {
            const auto p = b.getPixel32(x, y);
            // Only pixels with alpha 255 count, so partly covered pixels never add blended colours
            // to the set.
            if (alphaOf(p) != 255) continue;
            // The alpha byte is masked off so the results compare against plain 0xRRGGBB values.
            const std::uint32_t rgb = p & 0xFFFFFFu;
            if (std::find(found.begin(), found.end(), rgb) == found.end()) found.push_back(rgb);
        }
    return found;
}

// Six characters, white with a 0x000080 shadow, where a range gives characters 3 to 5 a red fill
// and a green border; the left part must hold only the base colours and the right part only the
// range's colours.
TEST_F(TextRanges, RangesColourTheirCharactersAndTheirBorders) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("IIIIII"));
    t->setFormat(std::nullopt, 8, 0xFFFFFF, std::nullopt, OrbTextBorderStyle::SHADOW,
                 static_cast<int>(0xFF000080u));
    t->_formatRanges.push_back(OrbTextFormatRange::make(
        OrbTextFormat::make(0xFF0000, std::nullopt, std::nullopt, static_cast<int>(0xFF00FF00u)), 3, 6));
    // The range is pushed straight into _formatRanges, so _regen is raised and the width is read
    // to get a bitmap drawn with the range.
    t->_regen = true;
    t->get_width();
    const auto& b = *t->graphic->bitmap;
    // Character boundaries from the field (its box starts 2 pixels in, the
    // copies are drawn one pixel up and to the left).
    const auto third = t->textField->getCharBoundaries(3);
    ASSERT_TRUE(third);
    // For example, if the third character's box starts at x 14, split is 13; the left set reads
    // columns 0 to 12 and the right set reads from 14, so the boundary column is left out of both.
    const int split = static_cast<int>(third->x) - 1;
    auto left = coloursBetween(b, 0, split);
    auto right = coloursBetween(b, split + 1, b.get_width());
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    EXPECT_EQ(left, (std::vector<std::uint32_t>{0x000080u, 0xFFFFFFu}));
    EXPECT_EQ(right, (std::vector<std::uint32_t>{0x00FF00u, 0xFF0000u}));
}

// Ranges are applied in list order, and the pass ends at the first range whose start (here 4) is
// not inside the four-character text, so the later red range is never reached.
TEST_F(TextRanges, ARangeStartingPastTheTextStopsThePass) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("IIII"));
    t->setFormat(std::nullopt, 8, 0xFFFFFF);
    // Blue on the first character, then a range beyond the end, then red on
    // everything: the red one is never applied.
    t->_formatRanges.push_back(OrbTextFormatRange::make(OrbTextFormat::make(0x0000FF), 0, 1));
    t->_formatRanges.push_back(OrbTextFormatRange::make(OrbTextFormat::make(0x00FF00), 4, 9));
    t->_formatRanges.push_back(OrbTextFormatRange::make(OrbTextFormat::make(0xFF0000), 0, 4));
    t->_regen = true;
    t->get_width();
    auto all = coloursBetween(*t->graphic->bitmap, 0, t->graphic->width);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::uint32_t>{0x0000FFu, 0xFFFFFFu}));

    // A range ending past the text is cut at its end.
    t->_formatRanges.erase(t->_formatRanges.begin() + 1);
    // After the erase the order is blue on 0, red on 0 to 3, then green from 2 cut at 4. Green is
    // applied last, which leaves red on characters 0 and 1 and green on 2 and 3, with no white or
    // blue left.
    t->_formatRanges.push_back(OrbTextFormatRange::make(OrbTextFormat::make(0x00FF00), 2, 100));
    t->_regen = true;
    t->get_width();
    all = coloursBetween(*t->graphic->bitmap, 0, t->graphic->width);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<std::uint32_t>{0x00FF00u, 0xFF0000u}));
}

// With a third argument of false, copyTextFormat copies font, size, color, bold, italic and
// leading but not align, and it leaves other fields such as underline as they were.
TEST_F(TextRanges, CopyTextFormatCopiesItsSevenAttributes) {
    auto t = OrbText::make();
    stagekit::text::TextFormat from("F", 9, 0x123456, true, false, true, std::string("u"), std::nullopt, 4,
                                    std::nullopt, std::nullopt, std::nullopt, 2.5);
    stagekit::text::TextFormat to;
    to.underline = false;
    to.size = 30;
    t->copyTextFormat(from, to, false);
    EXPECT_EQ(to.font, "F");
    EXPECT_EQ(to.size, 9);
    EXPECT_EQ(to.color, 0x123456);
    EXPECT_EQ(to.bold, true);
    EXPECT_EQ(to.italic, false);
    EXPECT_EQ(to.leading, 2.5);
    EXPECT_FALSE(to.align);
    EXPECT_EQ(to.underline, false);  // not one of them
    EXPECT_FALSE(to.url);
    // With the default third argument, align is copied as well and takes from's value of 4.
    t->copyTextFormat(from, to);
    EXPECT_EQ(to.align, 4);
    // Unset attributes are copied as unset.
    t->copyTextFormat(stagekit::text::TextFormat(), to);
    EXPECT_FALSE(to.font);
    EXPECT_FALSE(to.size);
    EXPECT_FALSE(to.align);
}

}  // namespace
