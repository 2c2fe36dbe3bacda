#include "runtime/Shown.h"

namespace runtime {

namespace {

constexpr char kHex[] = "0123456789abcdef";

void escapeByte(unsigned char c, std::string& out) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

// The length of the valid UTF-8 sequence at text[i], or 0 when the byte
// there starts none (overlong forms, surrogates and code points past
// U+10FFFF are invalid too).
std::size_t sequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    std::size_t n;
    char32_t cp;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (text.size() - i < n) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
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

}  // namespace

std::string shown(std::string_view text, std::size_t maxChars) {
    std::string out;
    out.reserve(text.size() < maxChars ? text.size() : maxChars);
    std::size_t i = 0, chars = 0;
    while (i < text.size() && chars < maxChars) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = sequenceAt(text, i);
        if (n == 0) {
            escapeByte(c, out);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            appendControl(c, out);
            ++i;
        } else if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // U+0080 to U+009F, the C1 controls: some terminals obey them
            // (U+009B starts a sequence as ESC [ does).
            escapeByte(c, out);
            escapeByte(static_cast<unsigned char>(text[i + 1]), out);
            i += 2;
        } else {
            out.append(text, i, n);
            i += n;
        }
        ++chars;
    }
    if (i < text.size()) {
        std::size_t left = 0;
        while (i < text.size()) {
            const std::size_t n = sequenceAt(text, i);
            i += n == 0 ? 1 : n;
            ++left;
        }
        out += "\u2026 (" + std::to_string(left) + (left == 1 ? " more character)" : " more characters)");
    }
    return out;
}

std::string shownLine(std::string_view line) { return shown(line, std::string_view::npos); }

}  // namespace runtime
