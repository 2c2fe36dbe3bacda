#pragma once
// Outside text as a line on standard error shows it: command-line
// arguments, manifest values, asset ids and paths, file names and server
// texts reach the terminal only through here, so none of them can move the
// cursor, clear the screen or retitle the window, and none can make a line
// of megabytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace runtime {

// How much of one piece of outside text a line shows, in characters.
inline constexpr std::size_t kShownChars = 200;

// The text with each byte below 0x20 and DEL escaped (\a \b \t \n \v \f \r,
// others as \x1b), the C1 controls U+0080 to U+009F as their two bytes
// (\xc2\x9b), the characters that reorder or break a line (the
// bidirectional controls U+202A to U+202E and U+2066 to U+2069, the
// directional marks U+200E, U+200F and U+061C, the line and paragraph
// separators U+2028 and U+2029) as \u202e, and each byte that is not part
// of valid UTF-8 as \xNN.
// Past maxChars characters (code points; an invalid byte counts as one) the
// rest is left out and "… (N more characters)" says how much.
std::string shown(std::string_view text, std::size_t maxChars = kShownChars);

// A whole line made for the terminal: shown() without the cut, for the
// writers of lines, so that a piece of outside text that reached a message
// unescaped still cannot control the terminal.
std::string shownLine(std::string_view line);

// A text of several lines from a library (a GL driver's compile log): each
// line shownLine()'d, the lines still apart ("\r\n" read as a line break)
// and each after the first started with `next` (a prefix naming who
// speaks), without the text's last line breaks.
std::string shownLines(std::string_view text, std::string_view next = {});

}  // namespace runtime
