#pragma once
// Line-break opportunities of the Unicode line breaking algorithm (through
// libunibreak), and the character classes that line layout needs.
#include <cstdint>
#include <string_view>
#include <vector>

namespace native::text::LineBreaker {

enum class Break : std::uint8_t {
    Must,   // a hard break follows this character (line feed, paragraph end)
    Allow,  // a line may break after this character
    None,   // no break after this character
};

// One entry per character: may a line break after it? The last character
// always reports Must (the end of the text).
std::vector<Break> breaks(std::u32string_view text);
// The same into `out`, whose room is kept.
void breaks(std::u32string_view text, std::vector<Break>& out);

// A hard line break: LF, CR, VT, FF, NEL, LS, PS.
bool isHardBreak(char32_t c);
// White space that hangs at the end of a wrapped line.
bool isSpace(char32_t c);
// A combining mark: never the first character of a line when a word must be
// split.
bool isMark(char32_t c);

}  // namespace native::text::LineBreaker
