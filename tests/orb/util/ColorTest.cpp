/*
 * Tests how OrbColor turns text into an ARGB colour and reads, sets and blends the channels of a
 * colour kept in a signed int. Text may be hex, with "#" or "0x" and six or eight digits, or one
 * of 15 table names in any case, with whitespace allowed only around it. Channel setters clamp
 * their input, and interpolation truncates each blended channel.
 */
#include "orb/util/OrbColor.h"

#include <gtest/gtest.h>

#include <cstdint>

using orb::util::OrbColor;

namespace {

// Colours are signed ints, so a uint32 above 0x7FFFFFFF wraps negative: 0xFFFFFFFF becomes -1,
// which is what the "#FFFFFFFF" case expects.
constexpr int argb(std::uint32_t v) { return static_cast<int>(v); }

TEST(OrbColor, ParsesHexFormsAndNames) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // Six digits get alpha FF, and eight keep the alpha given. Whitespace, including \r\v\f, is
    // trimmed only at the ends, so "# FF0000" and a newline between two colours fail. A name must
    // match a table entry whole after trimming, so "grey" and "redd" fail.
    const Case cases[] = {
        {"#FF0000", argb(0xFFFF0000)},
        {"0xff0000", argb(0xFFFF0000)},
        {"0XFf0000", argb(0xFFFF0000)},
        {"0x80FF0000", argb(0x80FF0000)},
        {"#00FF0000", argb(0x00FF0000)},  // an alpha of 00 stays 00
        {"#FFFFFFFF", -1},
        {" \t#00ff00\n", argb(0xFF00FF00)},
        {"\r\v\f#123456 ", argb(0xFF123456)},
        {"red", argb(0xFFFF0000)},
        {"Red", argb(0xFFFF0000)},
        {" RED ", argb(0xFFFF0000)},
        {"cyan", argb(0xFF00FFFF)},
        {"transparent", 0},
        {"Brown", argb(0xFF8B4513)},
        // Not colours.
        {"grey", std::nullopt},
        {"FF0000", std::nullopt},
        {"#FFF", std::nullopt},
        {"#FF00001", std::nullopt},
        {"#FF000000F", std::nullopt},
        {"# FF0000", std::nullopt},
        {"#GG0000", std::nullopt},
        {"0x", std::nullopt},
        {"#FF0000\n#FF0000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"redd", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrbColor::fromString(c.text), c.expected);
    }
}

TEST(OrbColor, TheNamedColoursTable) {
    const auto& t = OrbColor::colorLookup();
    // The table's size and order are fixed here, and every entry must parse back to its own value
    // through fromString.
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(t.front().first, "TRANSPARENT");
    EXPECT_EQ(t[2], (std::pair<std::string, int>{"GRAY", argb(0xFF808080)}));
    EXPECT_EQ(t.back(), (std::pair<std::string, int>{"CYAN", argb(0xFF00FFFF)}));
    for (const auto& [name, colour] : t) EXPECT_EQ(OrbColor::fromString(name), colour) << name;
}

// Integer setters clamp to 0..255 (300 gives FF, -5 gives 00). Float setters scale by 255 and
// round half up: 0.5 × 255 = 127.5 gives 128, and 2.0 clamps to 255. fromRGBFloat(1, 0, 0.2, 0.5)
// gives red FF, blue 0.2 × 255 = 51 = 0x33 and alpha 0x80.
TEST(OrbColor, ChannelsAreReadAndSetWithClamping) {
    EXPECT_EQ(OrbColor::of(), 0);
    const int c = argb(0x80C04020);
    EXPECT_EQ(OrbColor::getAlpha(c), 0x80);
    EXPECT_EQ(OrbColor::getRed(c), 0xC0);
    EXPECT_EQ(OrbColor::getGreen(c), 0x40);
    EXPECT_EQ(OrbColor::getBlue(c), 0x20);
    EXPECT_DOUBLE_EQ(OrbColor::getRedFloat(c), 0xC0 / 255.0);
    EXPECT_EQ(OrbColor::setRed(c, 300), argb(0x80FF4020));
    EXPECT_EQ(OrbColor::setGreen(c, -5), argb(0x80C00020));
    EXPECT_EQ(OrbColor::setAlphaFloat(0, 1.0), argb(0xFF000000));
    EXPECT_EQ(OrbColor::setBlueFloat(0, 0.5), 128);  // floor(127.5 + 0.5)
    EXPECT_EQ(OrbColor::setRedFloat(0, 2.0), argb(0x00FF0000));
    EXPECT_EQ(OrbColor::fromRGB(1, 2, 3), argb(0xFF010203));
    EXPECT_EQ(OrbColor::fromRGB(-1, 256, 3, 0), argb(0x0000FF03));
    EXPECT_EQ(OrbColor::fromRGBFloat(1, 0, 0.2, 0.5), argb(0x80FF0033));
}

// Each channel is a + (b - a) × t, truncated. At t = 0.5, 0 to 255 gives 127.5 and so 0x7F. At t =
// 0.25, alpha 0 to FF gives 63.75 (0x3F) and red FF to 0 gives 191.25 (0xBF).
TEST(OrbColor, InterpolatesEachChannelTruncated) {
    EXPECT_EQ(OrbColor::interpolate(argb(0xFF000000), argb(0xFFFFFFFF), 0.5), argb(0xFF7F7F7F));
    EXPECT_EQ(OrbColor::interpolate(argb(0x00FF0000), argb(0xFF0000FF), 0.25), argb(0x3FBF003F));
    EXPECT_EQ(OrbColor::interpolate(argb(0xFF102030), argb(0x00000000), 1.0), 0);
    EXPECT_EQ(OrbColor::interpolate(argb(0xFF102030), argb(0xFF204060), 0), argb(0xFF102030));
    // Outside 0..1 the channels clamp.
    EXPECT_EQ(OrbColor::interpolate(argb(0xFF808080), argb(0xFFFFFFFF), 2.0), argb(0xFFFFFFFF));
    EXPECT_EQ(OrbColor::interpolate(argb(0xFF808080), argb(0xFF000000), 2.0), argb(0xFF000000));
}

}  // namespace
