/*
 * Cleans path texts without touching the file system. segments splits on either slash kind, and
 * normalize works in two passes: first it applies the segment rules to a list of kept segments,
 * then it rejoins them and collapses runs of "/" character by character. directory cuts at the
 * last "/", and hasParentSegment looks for a ".." segment.
 */
#include "runtime/Path.h"

#include <vector>

namespace runtime::Path {

namespace {
// n separators give n+1 segments, so a leading, trailing or doubled separator yields an empty
// segment: "/a" gives "" and "a".
std::vector<std::string> segments(std::string_view path) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            out.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(std::move(cur));
    return out;
}
}  // namespace

std::string normalize(std::string_view path) {
    // rooted decides whether a leading empty segment survives; it rejoins as the leading "/".
    const bool rooted = !path.empty() && (path[0] == '/' || path[0] == '\\');
    std::vector<std::string> kept;
    for (std::string& s : segments(path)) {
        if (s == ".") continue;
        if (s == "..") {
            // Trace of "a/../..": "a" is kept, the first ".." pops it, and the second ".." finds
            // nothing and is kept, giving "..".
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else {
                kept.push_back(std::move(s));
            }
            continue;
        }
        // Leading empty segments of an unrooted path are dropped, so "//a" without a root cannot
        // happen.
        if (s.empty() && kept.empty() && !rooted) continue;
        kept.push_back(std::move(s));
    }
    std::string joined;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i) joined += '/';
        joined += kept[i];
    }
    // Runs of "/" become one; a "/" right after ":" is written on its own first.
    std::string out;
    out.reserve(joined.size());
    for (std::size_t i = 0; i < joined.size();) {
        char c = joined[i];
        if (c != '/') {
            out += c;
            ++i;
            continue;
        }
        if (!out.empty() && out.back() == ':') {
            out += '/';
            ++i;
            if (i >= joined.size() || joined[i] != '/') continue;
        }
        out += '/';
        while (i < joined.size() && joined[i] == '/') ++i;
    }
    // A lone "/" normalizes to "".
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

std::string directory(std::string_view path) {
    // Only "/" is looked for here, so "a\\b" gives "".
    std::size_t at = path.rfind('/');
    return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at));
}

bool hasParentSegment(std::string_view path) {
    // segments splits on "\\" too, so "a\\..\\b" counts; "..x" does not.
    for (const std::string& s : segments(path))
        if (s == "..") return true;
    return false;
}

}  // namespace runtime::Path
