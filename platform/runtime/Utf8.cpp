/*
 * Decodes and encodes UTF-8 one code point at a time. next is the one decoder, and length,
 * byteOffset, sub, charCodeAt, decode and validate each walk the text by calling it, so
 * index-based calls take time linear in the index. A malformed, truncated, overlong or surrogate
 * sequence decodes to U+FFFD and advances only one byte, so the bytes after a bad lead byte are
 * read again as code points of their own.
 */
#include "runtime/Utf8.h"

namespace runtime::Utf8 {

// Needs pos < s.size(), since the lead byte is read unchecked. n is the number of continuation
// bytes the lead byte announces; 10xxxxxx and 11111xxx leads give -1.
char32_t next(std::string_view s, std::size_t& pos) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = b(pos);
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || pos + n >= s.size() + (n == 0 ? 1 : 0)) {
        if (n == 0) return s[pos++] & 0x7F;
        ++pos;
        return 0xFFFD;
    }
    char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i <= n; ++i) {
        if ((b(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(pos + i) & 0x3F);
    }
    static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values past U+10FFFF and surrogates: C0 80 decodes to 0, below
    // minimum[1] = 0x80, so it gives U+FFFD.
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += n + 1;
    return cp;
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < s.size(); ++n) next(s, pos);
    return n;
}

std::size_t byteOffset(std::string_view s, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < s.size(); ++i) next(s, pos);
    return pos;
}

// A negative pos counts from 0, not from the end.
std::string sub(std::string_view s, long pos, long len) {
    if (pos < 0) pos = 0;
    std::size_t start = byteOffset(s, static_cast<std::size_t>(pos));
    if (len < 0) return std::string(s.substr(start));
    std::size_t end = start;
    for (long i = 0; i < len && end < s.size(); ++i) next(s, end);
    return std::string(s.substr(start, end - start));
}

long charCodeAt(std::string_view s, std::size_t index) {
    std::size_t pos = byteOffset(s, index);
    if (pos >= s.size()) return -1;
    return static_cast<long>(next(s, pos));
}

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < s.size();) out.push_back(next(s, pos));
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    // Out-of-range values and surrogates are written as U+FFFD. Example: U+00E9 takes the two-byte
    // branch, 0xC0 | 3 and 0x80 | 0x29, giving C3 A9.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps) out += encode(c);
    return out;
}

bool validate(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        std::size_t before = pos;
        char32_t c = next(s, pos);
        // A U+FFFD counts as an error unless it came from the three bytes EF BF BD, the character
        // itself written validly.
        if (c == 0xFFFD && !(pos - before == 3 && s.substr(before, 3) == "\xEF\xBF\xBD")) return false;
    }
    return true;
}

}  // namespace runtime::Utf8
