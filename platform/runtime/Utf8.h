#pragma once
// UTF-8 helpers that count and cut by code points, not bytes. Invalid bytes
// count as one code point each (U+FFFD when decoded), so nothing is lost or
// read out of bounds on bad input.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::Utf8 {

std::size_t length(std::string_view s);
// Code points [pos, pos + len); len < 0 means to the end. Out-of-range parts are cut.
std::string sub(std::string_view s, long pos, long len = -1);
// The code point at a code-point index, or -1 when out of range.
long charCodeAt(std::string_view s, std::size_t index);
std::vector<char32_t> decode(std::string_view s);
std::string encode(char32_t cp);
std::string encode(const std::vector<char32_t>& cps);
bool validate(std::string_view s);
// Byte offset of a code-point index (the size when past the end).
std::size_t byteOffset(std::string_view s, std::size_t index);
// Decodes one code point at byte position pos and advances pos.
char32_t next(std::string_view s, std::size_t& pos);

}  // namespace runtime::Utf8
