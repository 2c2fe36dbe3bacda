#pragma once
#include <string>
#include <string_view>

namespace runtime {

// The MD5 digest of the bytes, as 32 lower-case hex digits.
std::string md5Hex(std::string_view bytes);

}  // namespace runtime
