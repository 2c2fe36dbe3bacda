#include "runtime/Shown.h"

#include "runtime/Utf8.h"

namespace runtime {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void escapeByte(unsigned char c, std::string& out) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

void appendControl(unsigned char c, std::string& out) {
    switch (c) {
        case '\a':
            out += "\\a";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\v':
            out += "\\v";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            escapeByte(c, out);
    }
}

// The characters that make a terminal show what follows them in another
// order (the bidirectional embeddings, overrides and isolates, and the
// directional marks: a right-to-left mark among digits shows "111 222 333"
// as "333 222 111") or on another line (the line and paragraph separators).
bool reordersOrBreaks(char32_t cp) {
    return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200E || cp == 0x200F ||
           cp == 0x061C || cp == 0x2028 || cp == 0x2029;
}

void appendCodePoint(char32_t cp, std::string& out) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

}  // namespace

std::string shown(std::string_view text, std::size_t maxChars) {
    std::string out;
    out.reserve(text.size() < maxChars ? text.size() : maxChars);
    std::size_t i = 0, chars = 0;
    while (i < text.size() && chars < maxChars) {
        const std::size_t at = i;
        const char32_t cp = Utf8::next(text, i);
        // Utf8::next reads a byte that starts no valid sequence (overlong
        // forms and surrogates included) as U+FFFD of one byte; a U+FFFD
        // written out takes three.
        if (cp == 0xFFFD && i == at + 1) {
            escapeByte(static_cast<unsigned char>(text[at]), out);
        } else if (cp < 0x20 || cp == 0x7F) {
            appendControl(static_cast<unsigned char>(cp), out);
        } else if (cp >= 0x80 && cp <= 0x9F) {
            // The C1 controls: some terminals obey them (U+009B starts a
            // sequence as ESC [ does).
            escapeByte(static_cast<unsigned char>(text[at]), out);
            escapeByte(static_cast<unsigned char>(text[at + 1]), out);
        } else if (reordersOrBreaks(cp)) {
            appendCodePoint(cp, out);
        } else {
            out.append(text, at, i - at);
        }
        ++chars;
    }
    if (i < text.size()) {
        const std::size_t left = Utf8::length(text.substr(i));
        out += "\u2026 (" + std::to_string(left) + (left == 1 ? " more character)" : " more characters)");
    }
    return out;
}

std::string shownLine(std::string_view line) { return shown(line, std::string_view::npos); }

std::string shownLines(std::string_view text, std::string_view next) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out += shownLine(line);
        if (end == std::string_view::npos) return out;
        out += '\n';
        out += next;
        start = end + 1;
    }
}

}  // namespace runtime
