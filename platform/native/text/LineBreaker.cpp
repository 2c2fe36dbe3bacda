/*
 * Sorts every character of a UTF-32 text into Must, Allow or None for a line break after it. It
 * starts from libunibreak's answers and changes three things: a mandatory break stays Must only
 * after a hard-break character or at the end of the text, a CR directly before an LF gives up its
 * break to the LF, and the last character of a non-empty text is always Must. The vector-returning
 * form calls the in-place form. Spaces and hard breaks are fixed code point sets; marks come from
 * HarfBuzz's general category.
 */
#include "native/text/LineBreaker.h"

#include <hb.h>
#include <linebreak.h>

#include <mutex>

namespace native::text::LineBreaker {

std::vector<Break> breaks(std::u32string_view text) {
    std::vector<Break> out;
    breaks(text, out);
    return out;
}

void breaks(std::u32string_view text, std::vector<Break>& out) {
    static std::once_flag once;
    // The library's tables are set up once per process, before the first use on any thread;
    // call_once makes concurrent first calls wait for that set-up.
    std::call_once(once, [] { init_linebreak(); });
    out.assign(text.size(), Break::None);
    // An empty text gives an empty result, and returning here keeps out.back() below from running
    // on an empty vector.
    if (text.empty()) return;
    // The library's answers, in room kept by the calling thread.
    thread_local std::vector<char> brks;
    brks.resize(text.size());
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), text.size(), nullptr, brks.data());
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (brks[i]) {
            case LINEBREAK_MUSTBREAK:
                // For example, in "a\nb" the '\n' stays Must; a library mandatory break elsewhere
                // in the text becomes Allow.
                out[i] = isHardBreak(text[i]) || i + 1 == text.size() ? Break::Must : Break::Allow;
                break;
            case LINEBREAK_ALLOWBREAK:
                out[i] = Break::Allow;
                break;
            default:
                out[i] = Break::None;
                break;
        }
    }
    // CR LF is one break: only the LF ends the line.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == U'\r' && text[i + 1] == U'\n') out[i] = Break::None;
    }
    // The end of the text is a hard break whatever the library answered for the last character.
    out.back() = Break::Must;
}

bool isHardBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F || c == 0x200B;
}

bool isMark(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

}  // namespace native::text::LineBreaker
