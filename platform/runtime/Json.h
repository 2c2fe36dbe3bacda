#pragma once
// JSON read and write. Objects become records that keep member order; whole
// numbers that fit 32 bits become ints, every other number a float.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime::Json {

// The deepest nesting of arrays and objects read or written.
inline constexpr int maxDepth = 512;

// Reads a text of length L with m members in one object in O(L + m log m)
// time: each member is a Record::set, an O(log m) insert once the record
// holds 16 members (for many objects, the sum of their m log m). A member
// named twice in an object keeps its first place and takes the value named
// last; a UTF-8 byte-order mark before the text is skipped. Throws
// runtime::Exception ("JSON: ...") on bad text, including arrays and objects
// nested deeper than maxDepth; nesting is refused where the reading reaches
// the level past maxDepth, so a syntax error before that point is told as
// that error. A syntax error says where, as editors count it (lines end at
// LF, CR or CRLF; the column in characters, the byte-order mark taking
// none), and what: "JSON: at line 2, column 5, ',' or '}' was expected;
// found a string"; a fault inside a string says where the string starts as
// well.
Dynamic parse(std::string_view text);
// Compact output with no spaces. Records, string maps and instances' fields
// become objects; arrays and lists arrays; non-finite floats become null.
// Throws for functions and other values JSON cannot hold.
std::string stringify(const Dynamic& value);

}  // namespace runtime::Json
