/*
 * Parses colours from text, replaces single channels by masking and builds or blends colours
 * channel by channel. fromString trims blanks, tries the case-insensitive hex pattern, then falls
 * back to a case-insensitive lookup in the name table. fromRGB starts from transparent black and
 * passes every channel through setChannel, and interpolate and fromRGBFloat go through fromRGB, so
 * clamping to 0..255 happens in one place.
 */
#include "orb/util/OrbColor.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "runtime/EReg.h"
#include "runtime/Int.h"

namespace orb::util {

// Built on the first call as a function-local static, so the table is ready whenever it is first
// read, whatever the order of static initialisation.
const std::vector<std::pair<std::string, int>>& OrbColor::colorLookup() {
    static const std::vector<std::pair<std::string, int>> table = {
        {"TRANSPARENT", TRANSPARENT},
        {"WHITE", WHITE},
        {"GRAY", GRAY},
        {"BLACK", BLACK},
        {"GREEN", GREEN},
        {"LIME", LIME},
        {"YELLOW", YELLOW},
        {"ORANGE", ORANGE},
        {"RED", RED},
        {"PURPLE", PURPLE},
        {"BLUE", BLUE},
        {"BROWN", BROWN},
        {"PINK", PINK},
        {"MAGENTA", MAGENTA},
        {"CYAN", CYAN},
    };
    return table;
}

namespace {

// Space plus the ASCII controls tab through carriage return (9..13), the same set std::isspace
// uses in the C locale.
bool blank(char c) { return c == 32 || (c >= 9 && c <= 13); }

std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return out;
}

runtime::EReg& colorPattern() {
    // Compiled once, on first use; used on the main thread only.
    static runtime::EReg pattern(OrbColor::COLOR_REGEX, "i");
    return pattern;
}

}  // namespace

std::optional<int> OrbColor::fromString(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    const std::string_view trimmed = text.substr(begin, end - begin);
    // Trimming leaves no line feed at the end, so "$" means the very end.
    auto& pattern = colorPattern();
    if (pattern.match(trimmed)) {
        // Group 2 holds the digits without the prefix. The pattern admits only 3 or 4 hex pairs,
        // so stoul sees 6 or 8 digits and the value fits in 32 bits. For example, "#ff8000" gives
        // 0xFF8000, and six digits add alpha 0xFF, giving 0xFFFF8000, which is negative as an int.
        const std::string digits = pattern.matched(2);
        const auto value = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
        if (digits.size() == 6) return runtime::fromUint((value & 0x00FFFFFFu) | 0xFF000000u);
        return runtime::fromUint(value);
    }
    // Reached when the text is not hex. A text that is empty or matches no name gives no colour.
    const std::string name = upper(trimmed);
    for (const auto& [n, c] : colorLookup())
        if (n == name) return c;
    return std::nullopt;
}

int OrbColor::setChannel(int c, int shift, int value) {
    // A value outside 0..255 is clamped rather than spilling into the next channel. For example,
    // setChannel(0xFF000000, 16, 300) uses 255 under mask 0xFF0000 and gives 0xFFFF0000.
    const auto v = static_cast<std::uint32_t>(value < 0 ? 0 : value > 255 ? 255 : value);
    const auto mask = 0xFFu << shift;
    return runtime::fromUint((static_cast<std::uint32_t>(c) & ~mask) | (v << shift));
}

// Rounds half up: 0.5 gives floor(127.5 + 0.5) = 128. Results outside 0..255 are left for
// setChannel to clamp.
int OrbColor::fromFraction(double f) { return runtime::toInt(std::floor(f * 255 + 0.5)); }

int OrbColor::fromRGB(int red, int green, int blue, int alpha) {
    int c = of();
    c = setRed(c, red);
    c = setGreen(c, green);
    c = setBlue(c, blue);
    return setAlpha(c, alpha);
}

int OrbColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    return fromRGB(fromFraction(red), fromFraction(green), fromFraction(blue), fromFraction(alpha));
}

int OrbColor::interpolate(int start, int end, double factor) {
    // Each channel is mixed on its own. For example, red 0 to 255 at factor 0.5 gives 127.5, which
    // truncates to 127.
    auto mix = [factor](int a, int b) { return runtime::toInt(a + (b - a) * factor); };
    return fromRGB(mix(getRed(start), getRed(end)), mix(getGreen(start), getGreen(end)),
                   mix(getBlue(start), getBlue(end)), mix(getAlpha(start), getAlpha(end)));
}

}  // namespace orb::util
