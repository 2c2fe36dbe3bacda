#pragma once
// Regular expressions on PCRE2 in UTF-8 mode, compiled once and reused.
// Options: "i" case-insensitive, "m" multi-line, "s" dot matches newline,
// "g" global (replace all, split at every match), "u" accepted (always UTF-8).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class EReg {
public:
    // Throws runtime::Exception with PCRE2's message when the pattern is bad.
    EReg(std::string_view pattern, std::string_view options = "");
    ~EReg();
    EReg(const EReg&) = delete;
    EReg& operator=(const EReg&) = delete;

    // Searches the whole text; remembers the groups for matched().
    bool match(std::string_view text);
    // Searches from a byte position, over len bytes (-1: to the end).
    bool matchSub(std::string_view text, std::size_t pos, long len = -1);
    // Group n of the last match (0 is the whole match). Throws when n is out of
    // range or there was no match; an unset group gives "".
    std::string matched(int n) const;
    bool groupMatched(int n) const;
    int groupCount() const;
    // Byte position and length of the last whole match.
    std::size_t matchedPos() const;
    std::size_t matchedLen() const;
    std::string matchedLeft() const;
    std::string matchedRight() const;

    // Replaces the first match (every match with "g"); "$1".."$9" in `by` insert
    // groups and "$$" a dollar sign.
    std::string replace(std::string_view text, std::string_view by);
    // Splits at the first match (at every match with "g").
    std::vector<std::string> split(std::string_view text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace runtime
