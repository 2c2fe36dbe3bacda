// Wraps PCRE2 as a regular expression compiled once in UTF mode with Unicode character properties,
// matched against texts and then queried for groups, positions and the text around a match. Each
// search copies its text into `Impl::subject` and leaves its offsets in the match data. `matched`,
// `matchedPos`, `matchedLen`, `matchedLeft` and `matchedRight` read those offsets against that
// copy, so they describe only the latest search and throw after a failed one. `replace` and
// `split` loop over `matchSub`, go past the first match only with the 'g' option, and leave the
// state of their last search behind.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "runtime/EReg.h"

#include <pcre2.h>

#include "runtime/Exception.h"

namespace runtime {

// The state every method shares: the compiled pattern, match data sized for its groups, the 'g'
// flag, and the latest search's text and outcome.
struct EReg::Impl {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    bool global = false;
    std::string subject;  // copy of the last searched text
    bool matched = false;
};

EReg::EReg(std::string_view pattern, std::string_view options) : impl_(std::make_unique<Impl>()) {
    // \C would match one byte of a multi-byte character and leave later
    // searches in the middle of it, so such patterns are refused.
    uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;
    // Any letter besides i, m, s, g and u throws; 'u' is accepted but changes nothing, as UTF mode
    // is always on.
    for (char c : options) {
        switch (c) {
            case 'i':
                flags |= PCRE2_CASELESS;
                break;
            case 'm':
                flags |= PCRE2_MULTILINE;
                break;
            case 's':
                flags |= PCRE2_DOTALL;
                break;
            case 'g':
                impl_->global = true;
                break;
            case 'u':
                break;
            default:
                throw Exception(std::string("EReg: unknown option ") + c);
        }
    }
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &err,
                                &errOffset, nullptr);
    if (!impl_->code) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        throw Exception("EReg: " + std::string(reinterpret_cast<char*>(msg)) + " at " +
                        std::to_string(errOffset) + " in " + std::string(pattern));
    }
    pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);  // optional speed-up; interpretation is the fallback
    // Sized from the pattern, the output vector holds a start and end pair for group 0 and every
    // capturing group, so indexing by a group number up to `groupCount()` stays in range.
    impl_->data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
}

EReg::~EReg() {
    if (impl_->data) pcre2_match_data_free(impl_->data);
    if (impl_->code) pcre2_code_free(impl_->code);
}

bool EReg::match(std::string_view text) { return matchSub(text, 0, -1); }

bool EReg::matchSub(std::string_view text, std::size_t pos, long len) {
    impl_->subject.assign(text);
    // The search stops at `end`: for "hello" with pos 1 and len 3, end is min(5, 4) = 4; a
    // negative len searches to the end of the text.
    std::size_t end = len < 0 ? text.size() : std::min(text.size(), pos + static_cast<std::size_t>(len));
    if (pos > end) {
        impl_->matched = false;
        return false;
    }
    int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(impl_->subject.data()), end, pos, 0,
                         impl_->data, nullptr);
    impl_->matched = rc >= 0;
    // No match and a partial match are plain failures; any other negative code, such as a UTF
    // error in the text, throws.
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH && rc != PCRE2_ERROR_PARTIAL) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(rc, msg, sizeof msg);
        throw Exception("EReg: " + std::string(reinterpret_cast<char*>(msg)));
    }
    return impl_->matched;
}

int EReg::groupCount() const {
    uint32_t n = 0;
    pcre2_pattern_info(impl_->code, PCRE2_INFO_CAPTURECOUNT, &n);
    return static_cast<int>(n);
}

bool EReg::groupMatched(int n) const {
    // Unlike `matched`, this answers false instead of throwing when there is no match or the group
    // number is out of range.
    if (!impl_->matched || n < 0 || n > groupCount()) return false;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->data);
    return ov[2 * n] != PCRE2_UNSET;
}

std::string EReg::matched(int n) const {
    if (!impl_->matched) throw Exception("EReg::matched: no match");
    if (n < 0 || n > groupCount()) throw Exception("EReg::matched: invalid group " + std::to_string(n));
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->data);
    // A group that took no part in the match reads as an empty text; `groupMatched` tells it apart
    // from an empty capture.
    if (ov[2 * n] == PCRE2_UNSET) return "";
    return impl_->subject.substr(ov[2 * n], ov[2 * n + 1] - ov[2 * n]);
}

std::size_t EReg::matchedPos() const {
    if (!impl_->matched) throw Exception("EReg::matchedPos: no match");
    return pcre2_get_ovector_pointer(impl_->data)[0];
}

std::size_t EReg::matchedLen() const {
    if (!impl_->matched) throw Exception("EReg::matchedLen: no match");
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->data);
    return ov[1] - ov[0];
}

std::string EReg::matchedLeft() const { return impl_->subject.substr(0, matchedPos()); }

std::string EReg::matchedRight() const { return impl_->subject.substr(matchedPos() + matchedLen()); }

namespace {
// The length in bytes of the UTF-8 sequence that starts at `pos` (1 at the end
// or on a stray continuation byte).
std::size_t codePointLength(const std::string& s, std::size_t pos) {
    // For "é" (bytes C3 A9) at pos this counts the one continuation byte and returns 2.
    std::size_t step = 1;
    while (pos + step < s.size() && (static_cast<unsigned char>(s[pos + step]) & 0xC0) == 0x80) ++step;
    return step;
}

std::string expand(const EReg& re, std::string_view by) {
    std::string out;
    for (std::size_t i = 0; i < by.size(); ++i) {
        char c = by[i];
        // "$$" gives "$", and "$" with one digit no greater than the group count gives that group;
        // anything else is copied as it is, so with one group "$1$2" yields group 1 followed by
        // the literal "$2".
        if (c == '$' && i + 1 < by.size()) {
            char d = by[i + 1];
            if (d == '$') {
                out += '$';
                ++i;
                continue;
            }
            if (d >= '0' && d <= '9' && d - '0' <= re.groupCount()) {
                out += re.matched(d - '0');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
}  // namespace

std::string EReg::replace(std::string_view text, std::string_view by) {
    std::string src(text);
    std::string out;
    std::size_t pos = 0;
    // pos may equal the text's size so that an empty match at the very end is still found.
    while (pos <= src.size() && matchSub(src, pos, -1)) {
        std::size_t mp = matchedPos(), ml = matchedLen();
        out.append(src, pos, mp - pos);
        out += expand(*this, by);
        pos = mp + ml;
        if (!impl_->global) break;
        if (ml == 0) {
            // An empty match: copy one code point and move on so the loop ends.
            if (pos >= src.size()) {
                // Moving pos past the end keeps the append below from copying anything more; with
                // by "-", global "x*" on "ab" gives "-a-b-".
                pos = src.size() + 1;
                break;
            }
            std::size_t step = codePointLength(src, pos);
            out.append(src, pos, step);
            pos += step;
        }
    }
    if (pos < src.size()) out.append(src, pos, std::string::npos);
    return out;
}

std::vector<std::string> EReg::split(std::string_view text) {
    std::string src(text);
    std::vector<std::string> parts;
    std::size_t pos = 0, last = 0;
    // For global "" on "ab": at 0 the empty match equals last and is skipped; at 1 it yields "a";
    // at 2 the loop ends and "b" is added.
    while (pos <= src.size() && matchSub(src, pos, -1)) {
        std::size_t mp = matchedPos(), ml = matchedLen();
        if (ml == 0) {
            if (mp >= src.size()) break;
            // Move on by one whole character: a search must start on a boundary.
            pos = mp + codePointLength(src, mp);
            if (mp == last) continue;
        }
        parts.push_back(src.substr(last, mp - last));
        last = pos = mp + ml;
        if (!impl_->global) break;
    }
    // Always adds the rest, so an empty text gives one empty part.
    parts.push_back(src.substr(last));
    return parts;
}

}  // namespace runtime
