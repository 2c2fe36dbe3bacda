#include "runtime/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "runtime/Shown.h"
#include "runtime/Utf8.h"

namespace runtime::Json {

namespace {

using Doc = nlohmann::json;

// Builds the values as the reader reads them, without a document of the
// reader's own in between: each array or object open at the place being read
// is a frame on a stack, and a value read is added to the innermost one. So
// the cost grows with the text's length, however many members an object has
// (finding a member named again is the record's own cost), and nothing
// recurses however deep the text nests. A member named again keeps its first
// place and takes the later value, as Record::set does.
//
// An array or object opened with maxDepth others open around it stops the
// reading (tooDeep is set): the reader keeps the open ones on a stack of its
// own, but destroying or writing so deep a result would recurse once per
// level, and a deep enough one could end the process. The reader opens a
// level only once it has read the text before it as valid JSON, so a text
// broken before that point is told as broken there.
class Builder {
public:
    Dynamic result;
    bool tooDeep = false;

    bool null() { return add(Dynamic()); }
    bool boolean(bool b) { return add(Dynamic(b)); }
    // Whole numbers that fit an int are ints; the reader hands a negative one
    // here, a non-negative one to number_unsigned.
    bool number_integer(std::int64_t v) {
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return add(Dynamic(static_cast<int>(v)));
        return add(Dynamic(static_cast<double>(v)));
    }
    bool number_unsigned(std::uint64_t v) {
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return add(Dynamic(static_cast<int>(v)));
        return add(Dynamic(static_cast<double>(v)));
    }
    // Every other number, including whole ones beyond 64 bits.
    bool number_float(double v, const std::string&) { return add(Dynamic(v)); }
    bool string(std::string& s) { return add(Dynamic(std::move(s))); }
    // JSON text holds no binary values.
    bool binary(Doc::binary_t&) { throw Exception("JSON: unsupported value"); }

    bool start_object(std::size_t) {
        if (!enter()) return false;
        open_.push_back(Frame{std::make_shared<Record>(), {}, {}});
        return true;
    }
    bool key(std::string& name) {
        open_.back().key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) {
        if (!enter()) return false;
        open_.push_back(Frame{nullptr, {}, {}});
        return true;
    }
    bool end_array() { return close(); }

    // The reader's error, as the reader's own document builder throws it:
    // its type (a parse error, a number out of range) tells how to word it.
    template <class Error>
    bool parse_error(std::size_t, const std::string&, const Error& error) {
        throw error;
    }

private:
    // An open object (its record, and the key of the member being read) or
    // an open array (its items).
    struct Frame {
        std::shared_ptr<Record> record;
        DynArray items;
        std::string key;
    };
    std::vector<Frame> open_;

    // Whether one more array or object may open; false stops the reader.
    bool enter() {
        if (open_.size() < static_cast<std::size_t>(maxDepth)) return true;
        tooDeep = true;
        return false;
    }

    bool add(Dynamic value) {
        if (open_.empty()) {
            result = std::move(value);
        } else if (Frame& frame = open_.back(); frame.record) {
            frame.record->set(frame.key, std::move(value));
        } else {
            frame.items.push_back(std::move(value));
        }
        return true;
    }
    bool close() {
        Frame frame = std::move(open_.back());
        open_.pop_back();
        return add(frame.record ? Dynamic(std::move(frame.record)) : Dynamic(std::move(frame.items)));
    }
};

void write(const Dynamic& v, std::string& out, int depth);

void writeString(const std::string& s, std::string& out) {
    out += Doc(s).dump(-1, ' ', false, Doc::error_handler_t::replace);
}

void writeFloat(double d, std::string& out) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (d == 0 && std::signbit(d)) {
        // "-0" would read back as the integer 0.
        out += "-0.0";
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d);
        out += buf;
        return;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    // Prefer the shortest text that reads back as the same double.
    for (int p = 1; p <= 17; ++p) {
        char t[40];
        std::snprintf(t, sizeof t, "%.*g", p, d);
        if (std::strtod(t, nullptr) == d) {
            out += t;
            return;
        }
    }
    out += buf;
}

void write(const Dynamic& v, std::string& out, int depth) {
    using K = Dynamic::Kind;
    // `depth` counts the enclosing arrays and objects; the text must read back.
    bool container = v.kind() == K::Array || v.kind() == K::List || v.kind() == K::Record ||
                     v.kind() == K::StringMap || v.kind() == K::Instance;
    if (container && depth >= maxDepth) throw Exception("JSON: value nested too deeply (a cycle?)");
    switch (v.kind()) {
        case K::Null:
            out += "null";
            return;
        case K::Bool:
            out += v.asBool() ? "true" : "false";
            return;
        case K::Int:
            out += std::to_string(v.asInt());
            return;
        case K::Float:
            writeFloat(v.asFloat(), out);
            return;
        case K::String:
            writeString(v.asString(), out);
            return;
        case K::Array:
        case K::List: {
            const DynArray& a = v.kind() == K::Array ? v.asArray() : v.asList().items;
            out += '[';
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i) out += ',';
                write(a[i], out, depth + 1);
            }
            out += ']';
            return;
        }
        case K::Record: {
            out += '{';
            bool first = true;
            for (auto& f : v.asRecord().fields()) {
                if (!first) out += ',';
                first = false;
                writeString(f.first, out);
                out += ':';
                write(f.second, out, depth + 1);
            }
            out += '}';
            return;
        }
        case K::StringMap: {
            out += '{';
            bool first = true;
            for (auto& e : v.asStringMap().entries()) {
                if (!first) out += ',';
                first = false;
                writeString(e.first, out);
                out += ':';
                write(e.second, out, depth + 1);
            }
            out += '}';
            return;
        }
        case K::Instance: {
            out += '{';
            bool first = true;
            for (auto& name : Reflect::fields(v)) {
                if (!first) out += ',';
                first = false;
                writeString(name, out);
                out += ':';
                write(Reflect::field(v, name), out, depth + 1);
            }
            out += '}';
            return;
        }
        case K::Date:
            writeFloat(v.asDate().ms, out);
            return;
        default:
            throw Exception(std::string("JSON: cannot write a ") + kindName(v.kind()));
    }
}

// The byte where arrays and objects first nest deeper than maxDepth, counted
// outside strings; the text's size when they never do. Used once the reader
// has stopped there, so the text before that byte is valid JSON and its
// brackets and quotes are what they seem.
std::size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The text after the first `marker` in `text`; empty when the marker is not
// there.
std::string_view after(std::string_view text, std::string_view marker) {
    const std::size_t at = text.find(marker);
    return at == std::string_view::npos ? std::string_view() : text.substr(at + marker.size());
}

// What the reader wanted at the place where it stopped, named by what it was
// reading there. The reader's own list is shorter than the truth inside an
// array or an object (it names only the closing bracket).
std::string expectedIn(std::string_view context, std::string_view readerExpected) {
    if (context == "value")
        return readerExpected == "end of input"
                   ? "the end of the text"
                   : "a value (an object, an array, a string, a number, true, false or null)";
    if (context == "object key") return "a key in double quotes";
    if (context == "object separator") return "':' after the key";
    if (context == "array") return "',' or ']'";
    if (context == "object") return "',' or '}'";
    return readerExpected.empty() ? "valid JSON" : std::string(readerExpected);
}

// What the reader found there, from its own complaint.
std::string foundText(std::string_view complaint) {
    if (complaint == "unexpected end of input") return "the text ends there";
    if (complaint.rfind("unexpected ", 0) == 0) {
        std::string_view token = complaint.substr(11);
        if (token == "number literal") return "found a number";
        if (token == "string literal") return "found a string";
        return "found " + std::string(token);
    }
    if (complaint == "invalid literal") return "found text that is no JSON value";
    if (complaint.rfind("invalid string: ", 0) == 0)
        return "the string there is not valid: " + std::string(complaint.substr(16));
    if (complaint.rfind("invalid number; ", 0) == 0)
        return "the number there is not valid: " + std::string(complaint.substr(16));
    return std::string(complaint);
}

// A place in the text as an editor shows it: the line and the column in
// characters (code points), both from 1. A line ends at LF, at CR alone (as
// in old Mac texts) or at CRLF, which is one line break; the byte-order mark
// the reader skips at the text's start takes no column. A byte that is not
// part of valid UTF-8 counts as one character, as Utf8::next reads it (one
// U+FFFD) and as editors show it (one replacement character).
std::string placeOf(std::string_view text, std::size_t at) {
    if (at > text.size()) at = text.size();
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t from =
        at >= byteOrderMark.size() && text.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
    std::size_t line = 1, lineStart = from;
    for (std::size_t i = from; i < at; ++i) {
        if (text[i] == '\r' || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))) ++line;
        if (text[i] == '\r' || text[i] == '\n') lineStart = i + 1;
    }
    const std::size_t column = Utf8::length(text.substr(lineStart, at - lineStart)) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte where the string that byte `at` lies in opens, or npos when `at`
// lies in no string. The reader read the text before `at` as valid JSON, so
// outside a string each quote opens one.
std::size_t stringOpening(std::string_view text, std::size_t at) {
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (open == std::string_view::npos) {
            if (text[i] == '"') open = i;
        } else if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            open = std::string_view::npos;
        }
    }
    return open;
}

// How JSON writes a control byte inside a string.
std::string escapesOf(unsigned char c) {
    constexpr char hex[] = "0123456789ABCDEF";
    std::string u = std::string("\\u00") + hex[c >> 4] + hex[c & 0xF];
    switch (c) {
        case '\b':
            return "\\b or " + u;
        case '\t':
            return "\\t or " + u;
        case '\n':
            return "\\n or " + u;
        case '\f':
            return "\\f or " + u;
        case '\r':
            return "\\r or " + u;
        default:
            return u;
    }
}

// A fault inside the string that opens at byte `open`, found by the reader
// at byte `at` (the text's size where the text ends inside the string),
// told from what the text holds there. `problem` is the reader's complaint without its
// "invalid string: "; one that is not recognised is passed on as it is.
std::string stringFault(std::string_view text, std::size_t open, std::size_t at, std::string_view problem) {
    const std::string string = "the string that starts at " + placeOf(text, open);
    // Whatever the reader was reading in the string (an escape, say), the
    // text ended before the string did.
    if (at >= text.size())
        return "at " + placeOf(text, at) + ", the closing quote of " + string +
               " was expected; the text ends there";
    const auto c = static_cast<unsigned char>(text[at]);
    if (problem.rfind("control character U+", 0) == 0 && c < 0x20) {
        const std::string named = "\"" + shown(text.substr(at, 1)) + "\"";
        // A line break in a string is most often a closing quote left out.
        if (c == '\n' || c == '\r')
            return "at " + placeOf(text, at) + ", " + string + " runs into a line break (" + named +
                   "): its closing quote is missing, or the line break must be written escaped: " +
                   escapesOf(c);
        return "at " + placeOf(text, at) + ", " + string + " holds the control byte " + named +
               ", which must be written escaped: " + escapesOf(c);
    }
    if (problem == "forbidden character after backslash") {
        std::size_t end = at;
        Utf8::next(text, end);
        return "at " + placeOf(text, at) + ", " + string + " holds a backslash followed by \"" +
               shown(text.substr(at, end - at)) +
               "\", which is no escape (a string's escapes are \\\" \\\\ \\/ \\b \\f \\n \\r \\t and \\u "
               "with four hex digits)";
    }
    if (problem == "ill-formed UTF-8 byte") {
        // The reader stops at the byte that shows a character is not UTF-8,
        // which may follow the bytes that began it: the place and the bytes
        // named are those of the character, from its first byte. The reader
        // and Utf8::next take the same sequences as UTF-8, so the first one
        // Utf8::next cannot read is the reader's.
        const std::string_view before = text.substr(0, at);
        std::size_t first = at;
        for (std::size_t i = open + 1; i < at;) {
            const std::size_t from = i;
            if (Utf8::next(before, i) == 0xFFFD && i == from + 1) {
                first = from;
                break;
            }
        }
        const std::size_t bytes = first < at ? at - first : 1;
        return "at " + placeOf(text, first) + ", " + string + " holds \"" + shown(text.substr(first, bytes)) +
               "\", which is not UTF-8";
    }
    return "at " + placeOf(text, at) + ", " + string + " is not valid: " + std::string(problem);
}

// A reader's syntax error in the program's own words: the line and column
// where reading stopped, what was expected there and what was found. The
// reader's message has the form "[json.exception.parse_error.101] parse
// error at line L, column C: syntax error while parsing <context> -
// <complaint>[; last read: '<text>'][; expected <tokens>]".
std::string describe(const nlohmann::json::parse_error& e, std::string_view text) {
    const std::string_view message = e.what();
    std::string_view detail = after(message, "syntax error while parsing ");
    const std::size_t dash = detail.find(" - ");
    if (detail.empty() || dash == std::string_view::npos) {
        std::string_view rest = after(message, "] ");
        return std::string(rest.empty() ? message : rest);
    }
    const std::string_view context = detail.substr(0, dash);
    std::string_view complaint = detail.substr(dash + 3);
    std::string_view readerExpected;
    if (const std::size_t last = complaint.find("; last read: '"); last != std::string_view::npos) {
        readerExpected = after(complaint.substr(last), "'; expected ");
        complaint = complaint.substr(0, last);
    } else if (const std::size_t exp = complaint.find("; expected "); exp != std::string_view::npos) {
        readerExpected = complaint.substr(exp + 11);
        complaint = complaint.substr(0, exp);
    }
    // The place: the byte the reader read last, or the text's end where it
    // ended early.
    const std::size_t at = e.byte > 0 ? std::min<std::size_t>(e.byte - 1, text.size()) : 0;
    // A fault inside a string is the string's, whatever was being read
    // around it (a value, a key).
    if (complaint.rfind("invalid string: ", 0) == 0) {
        if (const std::size_t open = stringOpening(text, at); open != std::string_view::npos)
            return stringFault(text, open, at, complaint.substr(16));
    }
    return "at " + placeOf(text, at) + ", " + expectedIn(context, readerExpected) + " was expected; " +
           foundText(complaint);
}

}  // namespace

Dynamic parse(std::string_view text) {
    Builder builder;
    try {
        Doc::sax_parse(text.begin(), text.end(), &builder);
    } catch (const nlohmann::json::parse_error& e) {
        throw Exception("JSON: " + describe(e, text));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double, say: the message without its code.
        const std::string_view message = e.what();
        const std::string_view rest = after(message, "] ");
        throw Exception("JSON: " + std::string(rest.empty() ? message : rest));
    }
    // The reader returns early, with no error of its own, where the builder
    // refused a level.
    if (builder.tooDeep)
        throw Exception("JSON: arrays and objects nested deeper than " + std::to_string(maxDepth) +
                        " levels (at byte " + std::to_string(tooDeepAt(text)) + ")");
    return std::move(builder.result);
}

std::string stringify(const Dynamic& value) {
    std::string out;
    write(value, out, 0);
    return out;
}

}  // namespace runtime::Json
