// Text formats: every attribute unset unless given; merging and comparing.
#include <gtest/gtest.h>

#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextFormatAlign.h"

namespace {

using stagekit::text::TextFormat;
using stagekit::text::TextFormatAlign;

// Create is given no font, so font stays unset; only size and colour are set, and every other
// optional attribute must test false. A create with no arguments must equal a default-constructed
// format.
TEST(TextFormat, OnlyGivenAttributesAreSet) {
    auto f = TextFormat::create(std::nullopt, 16.0, 0xFFFFFF);
    EXPECT_FALSE(f->font);
    EXPECT_EQ(f->size, 16.0);
    EXPECT_EQ(f->color, 0xFFFFFF);
    EXPECT_FALSE(f->bold);
    EXPECT_FALSE(f->italic);
    EXPECT_FALSE(f->underline);
    EXPECT_FALSE(f->align);
    EXPECT_FALSE(f->leading);
    EXPECT_FALSE(f->leftMargin);
    EXPECT_FALSE(f->letterSpacing);
    EXPECT_FALSE(f->kerning);
    EXPECT_TRUE(*TextFormat::create() == TextFormat());
}

// Base sets font, size, colour, bold and italic; over sets only size 30 and bold true.
TEST(TextFormat, MergeTakesSetAttributesAndIntersectKeepsCommonOnes) {
    TextFormat base(std::string("_sans"), 12.0, 0x112233, false, false);
    TextFormat over;
    over.size = 30.0;
    over.bold = true;
    TextFormat merged = base;
    // Merge copies each attribute that over has set and keeps base's value for the rest, so size
    // becomes 30 and bold true while font, colour and italic come from base.
    merged.merge(over);
    EXPECT_EQ(merged.font, "_sans");
    EXPECT_EQ(merged.size, 30.0);
    EXPECT_EQ(merged.color, 0x112233);
    EXPECT_EQ(merged.bold, true);
    EXPECT_EQ(merged.italic, false);

    TextFormat common = merged;
    // Intersect keeps only attributes equal in both. Size 30 against 12 and bold true against
    // false differ, so both become unset, while font and colour match and stay.
    common.intersect(base);
    EXPECT_EQ(common.font, "_sans");
    EXPECT_EQ(common.color, 0x112233);
    EXPECT_FALSE(common.size);
    EXPECT_FALSE(common.bold);
}

TEST(TextFormat, CloneIsIndependentAndAlignCodesAreFixed) {
    auto a = TextFormat::create("x", 10.0);
    // The clone must not share state with the original: changing its size leaves a at 10, and the
    // two then compare unequal.
    auto b = a->clone();
    b->size = 11.0;
    EXPECT_EQ(a->size, 10.0);
    EXPECT_FALSE(*a == *b);
    // The align codes run in alphabetical order of their names, from 0 to 5.
    EXPECT_EQ(TextFormatAlign::CENTER, 0);
    EXPECT_EQ(TextFormatAlign::END, 1);
    EXPECT_EQ(TextFormatAlign::JUSTIFY, 2);
    EXPECT_EQ(TextFormatAlign::LEFT, 3);
    EXPECT_EQ(TextFormatAlign::RIGHT, 4);
    EXPECT_EQ(TextFormatAlign::START, 5);
}

}  // namespace
