#pragma once
// JSON read and write. Objects become records that keep member order; whole
// numbers that fit 32 bits become ints, every other number a float.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime::Json {

// The deepest nesting of arrays and objects read or written.
inline constexpr int maxDepth = 512;

// Throws runtime::Exception ("JSON: ...") on bad text, including arrays and
// objects nested deeper than maxDepth. A syntax error says where (the
// column in characters, as editors count it) and what:
// "JSON: at line 2, column 5, ',' or '}' was expected; found a string"; a
// fault inside a string says where the string starts as well.
Dynamic parse(std::string_view text);
// Compact output with no spaces. Records, string maps and instances' fields
// become objects; arrays and lists arrays; non-finite floats become null.
// Throws for functions and other values JSON cannot hold.
std::string stringify(const Dynamic& value);

}  // namespace runtime::Json
