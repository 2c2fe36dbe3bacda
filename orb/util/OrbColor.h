#pragma once
// The engine's colour: a plain 32-bit int laid out as 0xAARRGGBB (alpha in
// bits 31-24, then red, green, blue), so colours are passed, stored and
// compared as integers everywhere. Every colour with alpha 128 or more is
// negative: opaque white is -1. Channels are 0..255; a channel's fraction is
// the channel / 255.0.
//
// OrbColor holds the named colours, the parser from text and the channel
// rules all colour arithmetic of the engine follows.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orb::util {

class OrbColor {
public:
    OrbColor() = delete;

    static constexpr int TRANSPARENT = 0x00000000;
    static constexpr int WHITE = static_cast<int>(0xFFFFFFFFu);
    static constexpr int GRAY = static_cast<int>(0xFF808080u);
    static constexpr int BLACK = static_cast<int>(0xFF000000u);
    static constexpr int GREEN = static_cast<int>(0xFF008000u);
    static constexpr int LIME = static_cast<int>(0xFF00FF00u);
    static constexpr int YELLOW = static_cast<int>(0xFFFFFF00u);
    static constexpr int ORANGE = static_cast<int>(0xFFFFA500u);
    static constexpr int RED = static_cast<int>(0xFFFF0000u);
    static constexpr int PURPLE = static_cast<int>(0xFF800080u);
    static constexpr int BLUE = static_cast<int>(0xFF0000FFu);
    static constexpr int BROWN = static_cast<int>(0xFF8B4513u);
    static constexpr int PINK = static_cast<int>(0xFFFFC0CBu);
    static constexpr int MAGENTA = static_cast<int>(0xFFFF00FFu);
    static constexpr int CYAN = static_cast<int>(0xFF00FFFFu);

    // The colour of that integer (0, transparent black, when none is given).
    static constexpr int of(int value = 0) { return value; }

    // The named colours ("TRANSPARENT", "WHITE", ...), in table order.
    static const std::vector<std::pair<std::string, int>>& colorLookup();
    // "^(0x|#)(([A-F0-9]{2}){3,4})$", case-insensitive.
    static constexpr std::string_view COLOR_REGEX = "^(0x|#)(([A-F0-9]{2}){3,4})$";

    // "#RRGGBB", "0xRRGGBB" (alpha 255), "#AARRGGBB", "0xAARRGGBB" (either
    // case, blanks around allowed) or a name of colorLookup (any case);
    // anything else gives no colour.
    static std::optional<int> fromString(std::string_view text);

    static constexpr int getAlpha(int c) { return (static_cast<unsigned>(c) >> 24) & 0xFF; }
    static constexpr int getRed(int c) { return (static_cast<unsigned>(c) >> 16) & 0xFF; }
    static constexpr int getGreen(int c) { return (static_cast<unsigned>(c) >> 8) & 0xFF; }
    static constexpr int getBlue(int c) { return static_cast<unsigned>(c) & 0xFF; }
    static double getAlphaFloat(int c) { return getAlpha(c) / 255.0; }
    static double getRedFloat(int c) { return getRed(c) / 255.0; }
    static double getGreenFloat(int c) { return getGreen(c) / 255.0; }
    static double getBlueFloat(int c) { return getBlue(c) / 255.0; }

    // The colour with one channel replaced by value clamped to 0..255.
    static int setAlpha(int c, int value) { return setChannel(c, 24, value); }
    static int setRed(int c, int value) { return setChannel(c, 16, value); }
    static int setGreen(int c, int value) { return setChannel(c, 8, value); }
    static int setBlue(int c, int value) { return setChannel(c, 0, value); }
    // The same from a fraction: floor(fraction × 255 + 0.5), then clamped.
    static int setAlphaFloat(int c, double f) { return setAlpha(c, fromFraction(f)); }
    static int setRedFloat(int c, double f) { return setRed(c, fromFraction(f)); }
    static int setGreenFloat(int c, double f) { return setGreen(c, fromFraction(f)); }
    static int setBlueFloat(int c, double f) { return setBlue(c, fromFraction(f)); }

    // A colour from four channels, each clamped to 0..255.
    static int fromRGB(int red, int green, int blue, int alpha = 255);
    static int fromRGBFloat(double red, double green, double blue, double alpha = 1);
    // Each channel start + (end - start) × factor, truncated toward zero and clamped.
    static int interpolate(int start, int end, double factor = 0.5);

    static int setChannel(int c, int shift, int value);
    static int fromFraction(double f);
};

}  // namespace orb::util
